#pragma once
#include <map>
#include <memory>

// A manager the host keeps for each owner (a model, a document): made on
// first use and dropped when the owner forgets it from its destructor, so
// no manager outlives its owner. `make` builds a new one; it is passed in so
// a manager with a private constructor can still be made by its own `of`.
template <class Owner, class Managed> class perOwner_c {
public:
    template <class Make> static Managed* of(const Owner* owner, Make make) {
        if (!owner) return nullptr;
        auto& slot = all()[owner];
        if (!slot) slot.reset(make());
        return slot.get();
    }
    static void forget(const Owner* owner) { all().erase(owner); }
    // The owner's manager when it has one, else null (none is made).
    static Managed* find(const Owner* owner) {
        auto it = all().find(owner);
        return it == all().end() ? nullptr : it->second.get();
    }

private:
    // Never destroyed: an owner may be destroyed from a static destructor
    // (a host shut down at exit), after a registry made later than it.
    static std::map<const Owner*, std::unique_ptr<Managed>>& all() {
        static auto* m = new std::map<const Owner*, std::unique_ptr<Managed>>;
        return *m;
    }
};
