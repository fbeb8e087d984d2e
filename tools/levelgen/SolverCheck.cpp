// Stand-in until the solver library is linked: no validator.
#include "SolverCheck.h"

namespace Tallowick::LevelGen {

Validator MakeSolverValidator(int, int) { return {}; }

}  // namespace Tallowick::LevelGen
