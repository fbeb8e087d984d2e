// Balances, their records and their promised credits; the currency database read from content.
#include "economy/CurrenciesController.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <map>

#include "economy/CurrenciesHelper.h"
#include "economy/EconomyEvents.h"
#include "framework/content/Content.h"
#include "framework/save/SaveController.h"
#include "framework/utils/Events.h"
#include "platform/util/Log.h"

namespace Tallowick {

using Platform::Log;

namespace {

// A credit that is owed but not yet in the balance; Get and HasAmount do not count it until it is
// paid.
struct Promised {
    CurrencyType type;
    int amount;
};

// `link` maps a type to its index in `currencies`, and each attached save record points back to
// its Currency by address. The vector must therefore not grow, shrink or be reordered between Init
// and Shutdown.
struct State {
    std::vector<Currency> currencies;
    std::map<CurrencyType, size_t> link;
    std::map<int, Promised> promises;
    // Shutdown leaves this counter alone, so an id handed out before a restart cannot match a
    // promise made after it.
    int nextPromise = 0;
    bool isInitialised = false;
    MulticastCallback<CurrencyType, int> changed;
};
State& S() {
    static State s;
    return s;
}

// Callers add in long long and the sum is cut to 0..INT_MAX here: 2147483000 + 1000 would overflow
// an int and becomes 2147483647, while 5 - 10 becomes 0.
int Saturated(long long v) {
    return static_cast<int>(std::clamp<long long>(v, 0, INT_MAX));
}

// Add, Substract, Set and Flush all go through here. The amount is stored before anyone is told,
// so listeners that read the balance find the new one. The currency's own listeners run first,
// then the shared ones, then the coin event.
void Change(Currency& c, int newAmount, int difference) {
    c.SetAmount(newAmount);
    SaveController::MarkAsSaveIsRequired();
    c.InvokeChangeEvent(difference);
    S().changed.Invoke(c.Type(), newAmount);
    if (c.Type() == CurrencyType::Coins) Events<EconomyEvent::CoinsChanged>::Raise({newAmount});
}

// The key holds the enum's number, "currency:0" for Coins, so renumbering a currency would detach
// it from its saved balance.
std::string RecordName(CurrencyType type) {
    return fmt::format("currency:{}", static_cast<int>(type));
}

}  // namespace

void Currency::Save::Flush() {
    // A credit still flying when the game saves (focus loss, quit) is paid now, not lost.
    if (owner) {
        for (auto it = S().promises.begin(); it != S().promises.end();) {
            if (it->second.type == owner->Type()) {
                const int amount = it->second.amount;
                // The promise is erased before it is paid: Change runs listeners, and a Settle of
                // the same id from one of them must find nothing.
                it = S().promises.erase(it);
                Change(*owner, Saturated(static_cast<long long>(owner->Amount()) + amount), amount);
            } else {
                ++it;
            }
        }
    }
}

std::string Currency::AmountFormatted() const {
    return CurrenciesHelper::Format(Amount());
}

std::string CurrencyPrice::FormattedPrice() const {
    return CurrenciesHelper::Format(price);
}
bool CurrencyPrice::EnoughMoneyOnBalance() const {
    return CurrenciesController::HasAmount(currencyType, price);
}
bool CurrencyPrice::SubstractFromBalance() const {
    return CurrenciesController::Substract(currencyType, price);
}
std::string CurrencyPrice::GetTextWithIcon() const {
    return fmt::format("<sprite name={}>{}", ToString(currencyType), price);
}

CurrenciesDatabase CurrenciesDatabase::Load(const std::string& fileName) {
    const ContentFile file = ContentFile::Load(fileName);
    const JsonNode root = file.Root();
    CurrenciesDatabase db;
    for (const JsonNode& entry : root["currencies"].Items()) {
        if (!entry.raw().is_object()) entry.Fail("should be an object");
        // A misspelt optional field would otherwise fall back to its default unnoticed. "comment"
        // is accepted and ignored, which leaves room for notes in the content.
        for (auto it = entry.raw().begin(); it != entry.raw().end(); ++it) {
            const std::string& k = it.key();
            if (k != "currencyType" && k != "defaultAmount" && k != "icon" && k != "displayAlways" &&
                k != "floatingCloud" && k != "comment")
                entry.Fail(fmt::format("has an unknown field \"{}\"", k));
        }
        Currency c;
        const JsonNode type = entry["currencyType"];
        const auto parsed = CurrencyTypeFromName(type.AsString());
        if (!parsed) type.Fail(fmt::format("names no currency: \"{}\"", type.AsString()));
        c.currencyType = *parsed;
        for (const Currency& other : db.currencies)
            if (other.currencyType == c.currencyType) type.Fail("is listed twice");
        c.defaultAmount = entry["defaultAmount"].AsInt();
        if (c.defaultAmount < 0) entry["defaultAmount"].Fail("should be 0 or more");
        c.icon = entry.Get("icon", "coin");
        c.displayAlways = entry.Get("displayAlways", false);
        if (auto cloud = entry.Find("floatingCloud")) {
            c.floatingCloud.addToCloud = cloud->Get("addToCloud", true);
            c.floatingCloud.radius = cloud->Get("radius", 200.0f);
            // Written as a negated comparison so that a NaN is refused along with zero and
            // negative values.
            if (!(c.floatingCloud.radius > 0)) (*cloud)["radius"].Fail("should be more than 0");
        }
        db.currencies.push_back(std::move(c));
    }
    if (db.currencies.empty()) root["currencies"].Fail("should list at least one currency");
    return db;
}

void CurrenciesController::Init(CurrenciesDatabase database) {
    State& s = S();
    if (s.isInitialised) return;
    s.currencies = std::move(database.currencies);
    s.link.clear();
    for (size_t i = 0; i < s.currencies.size(); ++i) {
        Currency& c = s.currencies[i];
        if (s.link.count(c.Type())) {
            Log::Error("[Currency Syste]: Currency with type {} added to database twice!",
                       ToString(c.Type()));
        } else {
            s.link[c.Type()] = i;
        }
        const std::string name = RecordName(c.Type());
        auto* save = SaveController::GetSaveObject<Currency::Save>(name);
        if (!save) {
            Log::Error("[Currency]: the save record {} is not available; the balance is not kept.", name);
            continue;
        }
        // -1 marks a record that was never written, so the configured default applies once; a
        // player who has spent down to 0 keeps 0.
        if (save->amount == -1) {
            save->amount = c.DefaultAmount();
        } else if (save->amount < 0) {
            Log::Warning("[Currency]: the save record {} held a negative balance ({}); it is set to 0.", name,
                         save->amount);
            save->amount = 0;
            SaveController::MarkAsSaveIsRequired();
        }
        // The link runs both ways: the currency reads its balance from the record, and the
        // record's Flush needs the currency to pay open promises.
        save->owner = &c;
        c.SetSave(save);
    }
    s.isInitialised = true;
}

bool CurrenciesController::IsInitialised() {
    return S().isInitialised;
}

void CurrenciesController::Shutdown() {
    State& s = S();
    // The records are held by the save system and can be flushed after this, so their pointers
    // into the vector are cut before it is emptied.
    for (Currency& c : s.currencies)
        if (c.GetSave()) c.GetSave()->owner = nullptr;
    s.currencies.clear();
    s.link.clear();
    // Open promises are dropped without being paid; call SettleAll first if they should still
    // count.
    s.promises.clear();
    s.isInitialised = false;
    s.changed.Clear();
}

Currency* CurrenciesController::GetCurrency(CurrencyType type) {
    auto it = S().link.find(type);
    if (it == S().link.end()) {
        Log::Error("[Currency]: no currency of type {} is configured.", static_cast<int>(type));
        return nullptr;
    }
    return &S().currencies[it->second];
}

bool CurrenciesController::HasAmount(CurrencyType type, int amount) {
    return Get(type) >= amount;
}

// A type that is not configured reads as 0, so HasAmount is false for it at any positive price.
int CurrenciesController::Get(CurrencyType type) {
    Currency* c = GetCurrency(type);
    return c ? c->Amount() : 0;
}

void CurrenciesController::Add(CurrencyType type, int amount) {
    Currency* c = GetCurrency(type);
    if (!c) return;
    // Listeners receive the requested amount as the difference, even when the balance was cut at a
    // limit.
    Change(*c, Saturated(static_cast<long long>(c->Amount()) + amount), amount);
}

bool CurrenciesController::Substract(CurrencyType type, int amount) {
    Currency* c = GetCurrency(type);
    // A negative amount is refused because subtracting it would add money. Past this check the
    // result lies between 0 and the old balance, so it needs no clamping.
    if (!c || amount < 0 || c->Amount() < amount) return false;
    Change(*c, c->Amount() - amount, -amount);
    return true;
}

void CurrenciesController::Set(CurrencyType type, int amount) {
    Currency* c = GetCurrency(type);
    if (!c) return;
    // A difference of 0 is passed here, so listeners of the currency must take the balance itself
    // from the Currency they are given.
    Change(*c, Saturated(amount), 0);
}

int CurrenciesController::Promise(CurrencyType type, int amount) {
    if (amount <= 0 || !GetCurrency(type)) return 0;
    // Counting starts at 1, which keeps 0 free to mean that nothing was promised.
    const int id = ++S().nextPromise;
    S().promises[id] = {type, amount};
    return id;
}

bool CurrenciesController::Settle(int promiseId) {
    auto it = S().promises.find(promiseId);
    if (it == S().promises.end()) return false;
    const Promised p = it->second;
    // Copied and erased before paying, so a second Settle with this id, even from a listener
    // called by Add, returns false.
    S().promises.erase(it);
    Add(p.type, p.amount);
    return true;
}

void CurrenciesController::SettleAll() {
    // The first entry is looked up afresh on each turn because paying runs listeners that may
    // settle or add promises; those added meanwhile are paid too.
    while (!S().promises.empty())
        Settle(S().promises.begin()->first);
}

bool CurrenciesController::IsOpen(int promiseId) {
    return S().promises.count(promiseId) > 0;
}

MulticastCallback<CurrencyType, int>& CurrenciesController::Changed() {
    return S().changed;
}
std::vector<Currency>& CurrenciesController::Currencies() {
    return S().currencies;
}

}  // namespace Tallowick
