#pragma once
// The template that turns a binding class into a script class: a global constructor function
// named after the class, a metatable in the registry under the same name, and the metamethods
// through which scripts read and call methods (with a dot, no self argument), compare, print
// and collect the objects. A script object owns its binding object, never the game object.
//
// A binding class B provides:
//   static constexpr const char* className;
//   static const LuaMethod<B> methods[];   // ended by an entry with a null name (or a pointer
//                                          // to such a table)
//   explicit B(lua_State* L);              // takes its pointer from script argument 1
//   bool isLive(int methodIndex) const;    // may the method touch the wrapped object now?
//   const void* wrappedAddress() const;
//   int method(lua_State* L);              // each returns the number of values it pushed
//
// A method leaves its arguments where they are and pushes exactly the values it returns; debug
// builds check this after every call. Script errors unwind with longjmp: a method must not hold
// a C++ object with a destructor while it calls a Lua function that can raise an error.
#include <lua.hpp>

#include <cassert>
#include <string>
#include <vector>

#include "core/LiveObjects.h"
#include "script/LuaValues.h"

// Whether a method that found the stack `top` high and returned `results` left exactly its
// results above it; otherwise prints one diagnostic line naming the method.
bool luaStackBalanced(lua_State* L, int top, int results, const char* className, const char* method);

// One entry of a method table. An entry with a name and no operation ({"getPOI"}) is a method
// without a body: a call is a script error once the liveness check has passed (the surface test
// fails for such an entry in the game's own tables).
template <class B>
struct LuaMethod {
    const char* name;
    int (B::*operation)(lua_State*) = nullptr;
    // false for methods that never touch the wrapped object (instance), which may answer for a
    // null or stale pointer.
    bool touchesObject = true;
};

// Base of the binding classes that wrap one game object of a registered kind.
template <class T, game::ScriptObjectKind Kind>
class ObjectBinding {
public:
    using Wrapped = T;
    static constexpr game::ScriptObjectKind kind = Kind;

    // Only a light userdata is a game pointer; anything else (a full userdata is another script
    // object's memory block) makes a binding that wraps null.
    explicit ObjectBinding(lua_State* L)
        : object(lua_islightuserdata(L, 1) ? static_cast<T*>(lua_touserdata(L, 1)) : nullptr) {}

    bool isLive(int) const { return game::isScriptObjectLive(object, Kind); }
    const void* wrappedAddress() const { return object; }

    // obj.instance() -> the wrapped pointer, or nil. It never touches the object, so it also
    // answers for a stale pointer (its table entry says so).
    int instance(lua_State* L) { return game::luaPushPointerOrNil(L, object); }

    T* object;
};

template <class B>
class LuaClassBinding {
public:
    static constexpr int kMethodBit = 0x100;

    static int methodCount() {
        int count = 0;
        while (B::methods[count].name) ++count;
        return count;
    }

    static void registerClass(lua_State* L) {
        lua_pushcclosure(L, &construct, 0);
        lua_setglobal(L, B::className);
        luaL_newmetatable(L, B::className);
        setFunction(L, "__gc", &collectMeta);
        setFunction(L, "__tostring", &toStringMeta);
        setFunction(L, "__eq", &equalsMeta);
        setFunction(L, "__index", &indexMeta);
        setFunction(L, "__newindex", &newIndexMeta);
        for (int i = 0; B::methods[i].name; ++i) {
            lua_pushstring(L, B::methods[i].name);
            lua_pushnumber(L, i + kMethodBit);
            lua_settable(L, -3);
        }
        lua_pop(L, 1);
    }

    static int construct(lua_State* L) {
        B* binding = new B(L);
        B** block = static_cast<B**>(lua_newuserdata(L, sizeof(B*)));
        *block = binding;
        lua_getfield(L, LUA_REGISTRYINDEX, B::className);
        lua_setmetatable(L, -2);
        return 1;
    }

    static int indexMeta(lua_State* L) {
        if (!lua_getmetatable(L, 1)) {
            lua_pushnil(L);
            return 1;
        }
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (!lua_isnumber(L, -1)) return 1;
        int number = static_cast<int>(lua_tointeger(L, -1));
        if (number & kMethodBit) {
            lua_pushinteger(L, number & ~kMethodBit);
            // The closure holds the script object itself, not only its address, so a method
            // value kept after its object went out of reach still finds a live binding.
            lua_pushvalue(L, 1);
            // "Class.method", for the messages of the argument checks (luaArg); a script string,
            // so that a script that forges the upvalue gets no more than a wrong name.
            lua_pushstring(L, qualifiedName(number & ~kMethodBit));
            lua_pushcclosure(L, &dispatchMethod, 3);
        }
        return 1;
    }

    static int newIndexMeta(lua_State* L) {
        if (!lua_getmetatable(L, 1)) return 0;
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (!lua_isnumber(L, -1)) return 0;
        B** block = blockAt(L, 1);
        if (!block || !*block) return luaL_error(L, "Internal error, no object given!");
        int number = static_cast<int>(lua_tointeger(L, -1));
        if (number & kMethodBit)
            return luaL_error(L, "Trying to set the method [%s] of class [%s]", lua_tostring(L, 2), B::className);
        return 0;
    }

    static int dispatchMethod(lua_State* L) {
        int index = static_cast<int>(lua_tointeger(L, lua_upvalueindex(1)));
        B** block = blockAt(L, lua_upvalueindex(2));
        if (!block || !*block) return luaL_error(L, "Internal error, no object given!");
        if (index < 0 || index >= methodCount())
            return luaL_error(L, "class [%s] has no method number %d", B::className, index);
        B* binding = *block;
        const LuaMethod<B>& method = B::methods[index];
        if (method.touchesObject && !binding->isLive(index))
            return luaL_error(L, "%s.%s: the object %p no longer exists or is not a %s", B::className, method.name,
                              binding->wrappedAddress(), B::className);
        // Every method of the game's tables has a body; an entry without one is a script error,
        // never a silent success.
        if (!method.operation) return luaL_error(L, "%s.%s has no body", B::className, method.name);
        [[maybe_unused]] const int top = lua_gettop(L);
        const int results = (binding->*method.operation)(L);
#ifndef NDEBUG
        // No guard object: a method may leave by longjmp, and then nothing here runs.
        if (!luaStackBalanced(L, top, results, B::className, method.name)) assert(!"unbalanced binding method");
#endif
        return results;
    }

    static int equalsMeta(lua_State* L) {
        B** a = blockAt(L, 1);
        B** b = blockAt(L, 2);
        lua_pushboolean(L, a && b && (a == b || (*a && *a == *b)));
        return 1;
    }

    static int collectMeta(lua_State* L) {
        B** block = blockAt(L, 1);
        if (block && *block) {
            delete *block;
            *block = nullptr;
        }
        return 0;
    }

    static int toStringMeta(lua_State* L) {
        B** block = blockAt(L, 1);
        if (!block) {
            lua_pushstring(L, "Empty object");
            return 1;
        }
        lua_pushfstring(L, "%s (%p)", B::className, static_cast<void*>(*block));
        return 1;
    }

private:
    // "Class.method" of every method, made once.
    static const char* qualifiedName(int index) {
        static const std::vector<std::string> names = [] {
            std::vector<std::string> made;
            for (int i = 0; B::methods[i].name; ++i) made.push_back(std::string(B::className) + "." + B::methods[i].name);
            return made;
        }();
        return index >= 0 && index < static_cast<int>(names.size()) ? names[index].c_str() : B::className;
    }

    // The metamethods are reachable through getmetatable, so every one of them checks that its
    // argument really is a script object of this class before it touches the block.
    static B** blockAt(lua_State* L, int index) { return static_cast<B**>(luaL_testudata(L, index, B::className)); }

    static void setFunction(lua_State* L, const char* name, lua_CFunction function) {
        lua_pushstring(L, name);
        lua_pushcclosure(L, function, 0);
        lua_settable(L, -3);
    }
};

