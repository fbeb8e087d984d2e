#include "platform/util/Log.h"
int main() { Platform::Log::Info("Tallowick"); }
