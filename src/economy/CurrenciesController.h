// Every currency's balance: read, spent, granted, followed. Balances never go below zero or past the
// int32 limits, and every change is saved at the next save point.
#pragma once

#include <string>
#include <vector>

#include "economy/Currency.h"
#include "framework/utils/Callbacks.h"

namespace Tallowick {

struct CurrenciesDatabase {
    static constexpr const char* FILE_NAME = "currencies.json";
    std::vector<Currency> currencies;

    // Throws ContentError naming the file, the entry and the field.
    static CurrenciesDatabase Load(const std::string& fileName);
};

class CurrenciesController {
public:
    // Takes the database (kept for the process) and attaches the saved records; a second call does nothing.
    static void Init(CurrenciesDatabase database);
    static bool IsInitialised();
    static void Shutdown();

    static bool HasAmount(CurrencyType type, int amount);
    static int Get(CurrencyType type);
    // Null (logged) for a type the database lacks.
    static Currency* GetCurrency(CurrencyType type);
    static void Add(CurrencyType type, int amount);
    // False and nothing taken when the balance is short or the amount negative.
    static bool Substract(CurrencyType type, int amount);
    static void Set(CurrencyType type, int amount);

    // A credit promised now and paid when its animation arrives, or at the next save point, or when the
    // promise is settled early, whichever comes first; paid once. Returns its id (0 for nothing).
    static int Promise(CurrencyType type, int amount);
    // Pays a promise if it is still open; true when this call paid it.
    static bool Settle(int promiseId);
    static void SettleAll();
    static bool IsOpen(int promiseId);

    // Raised after every change of any currency, with the new balance.
    static MulticastCallback<CurrencyType, int>& Changed();
    static std::vector<Currency>& Currencies();
};

}  // namespace Tallowick
