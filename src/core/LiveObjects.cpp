/*
 * Maps each registered address to a short list of entries, at most one per kind, and answers
 * whether a pointer is live as a given kind. The free functions do the work, each holding the one
 * mutex while it touches the map. ScriptObjectRegistration ties an entry to a lifetime by calling
 * them from its constructors and destructor.
 */
#include "core/LiveObjects.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace game {

namespace {

struct Entry {
    ScriptObjectKind kind;
    int subtype;
};

// Objects may be built on loader threads (map objects of a streamed sector), so the registry
// takes a lock; scripts only ever read it on the main thread.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Call only with the mutex held. Being a local static, the map exists by the first registration,
// even one made during static initialization.
std::unordered_map<const void*, std::vector<Entry>>& registry() {
    static std::unordered_map<const void*, std::vector<Entry>> entries;
    return entries;
}

} // namespace

// Registrations are not counted: a repeat only overwrites the subtype, and a single unregister
// removes the entry.
void registerScriptObject(const void* object, ScriptObjectKind kind, int subtype) {
    if (!object) return;
    std::lock_guard<std::mutex> lock(registryMutex());
    std::vector<Entry>& entries = registry()[object];
    for (Entry& entry : entries) {
        if (entry.kind == kind) {
            entry.subtype = subtype;
            return;
        }
    }
    entries.push_back({kind, subtype});
}

void unregisterScriptObject(const void* object, ScriptObjectKind kind) {
    std::lock_guard<std::mutex> lock(registryMutex());
    auto it = registry().find(object);
    if (it == registry().end()) return;
    std::vector<Entry>& entries = it->second;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == kind) {
            entries.erase(entries.begin() + static_cast<long>(i));
            break;
        }
    }
    // Dropping the empty list keeps dead addresses from piling up in the map.
    if (entries.empty()) registry().erase(it);
}

void unregisterScriptObject(const void* object) {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().erase(object);
}

// Uses find, since operator[] would add an empty list for every unknown pointer asked about. On
// false, subtype is left as it was.
bool scriptObjectSubtype(const void* object, ScriptObjectKind kind, int& subtype) {
    if (!object) return false;
    std::lock_guard<std::mutex> lock(registryMutex());
    auto it = registry().find(object);
    if (it == registry().end()) return false;
    for (const Entry& entry : it->second) {
        if (entry.kind == kind) {
            subtype = entry.subtype;
            return true;
        }
    }
    return false;
}

bool isScriptObjectLive(const void* object, ScriptObjectKind kind) {
    int subtype = 0;
    return scriptObjectSubtype(object, kind, subtype);
}

int countScriptObjects() {
    std::lock_guard<std::mutex> lock(registryMutex());
    int count = 0;
    for (const auto& [object, entries] : registry()) count += static_cast<int>(entries.size());
    return count;
}

ScriptObjectRegistration::ScriptObjectRegistration(const void* object, ScriptObjectKind kind, int subtype)
    : object(object), kind(kind), subtype(subtype) {
    registerScriptObject(object, kind, subtype);
}

// Keeps the owner's offset: if the original sits at 1040 with its owner at 1000, a copy at 2040
// registers 2000. This holds only while the registration is stored inside its owner. The
// original's entry stays until its own destructor runs.
ScriptObjectRegistration::ScriptObjectRegistration(const ScriptObjectRegistration& other)
    : object(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(this) -
                                           (reinterpret_cast<uintptr_t>(&other) -
                                            reinterpret_cast<uintptr_t>(other.object)))),
      kind(other.kind), subtype(other.subtype) {
    registerScriptObject(object, kind, subtype);
}

// Passing the kind leaves other kinds at the same address registered.
ScriptObjectRegistration::~ScriptObjectRegistration() { unregisterScriptObject(object, kind); }

void ScriptObjectRegistration::setSubtype(int newSubtype) {
    // Stored here too, so that later copies register the new code.
    subtype = newSubtype;
    registerScriptObject(object, kind, subtype);
}

} // namespace game
