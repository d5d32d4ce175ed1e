// The class-name factory registry: turns a class name read from a file into a new,
// default-constructed object of that class, which the caller then reads from the XML. Files name
// the class of a cut in the "Class" attribute of "NewCut" ("CCircleCut"), of a part in "NewPart"
// ("CRoundPart") and of a line-cut segment by the segment's class ("CDArc2D"). These names are
// fixed format strings and independent of C++ class names.
//
// Contract:
// - Every class is registered under one name together with the base kind it is created as
//   (`CBaseCut` for cuts, `CBasePart` for parts, the path interface for segments). A lookup asks
//   for a base kind: a name that is unknown, differs in case, or was registered for another
//   kind gives null. Names come from files, so a miss is an expected answer, never an assertion.
// - A name is registered once: a second registration under a name already taken is refused
//   (false) and the first entry stays. Each subsystem offers one registration function that the
//   program's and the test programs' mains call; such a function registers its classes inside
//   `std::call_once`, so calling it from several places is harmless.
// - Registration is explicit rather than done by static objects, because a static library drops
//   object files that nothing references, and with them their static registrars.
// - Registering and looking up may happen on any thread; lookups after registration only read.
// - Objects returned by `CreateObject` belong to the caller.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <new>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace DYNAMIC {

// A creator makes a new, fully initialised object and hands it over as its base kind.
template <class TBase>
using CCreator = std::unique_ptr<TBase> (*)();

// The creator of class T as base kind TBase: T's default constructor.
template <class TBase, class T>
[[nodiscard]] std::unique_ptr<TBase> CreateDefault()
{
    return std::make_unique<T>();
}

class CFactoryRegistry
{
  public:
    CFactoryRegistry() = default;
    CFactoryRegistry(const CFactoryRegistry&) = delete;
    CFactoryRegistry& operator=(const CFactoryRegistry&) = delete;

    // Registers creator under className for lookups of base kind TBase. Answers false, and
    // changes nothing, when the name is empty, the creator is null or the name is taken.
    template <class TBase>
    bool RegisterClass(std::string_view className, CCreator<TBase> creator)
    {
        if (creator == nullptr) return false;
        return AddCreator(className, std::any(creator));
    }

    // Registers class T, made by its default constructor and handed over as TBase.
    template <class TBase, class T>
    bool RegisterClass(std::string_view className)
    {
        return RegisterClass<TBase>(className, &CreateDefault<TBase, T>);
    }

    // A new object of the class registered under className (exact, case-sensitive match of the
    // whole name), or null when no class of base kind TBase has that name or memory ran out.
    template <class TBase>
    [[nodiscard]] std::unique_ptr<TBase> CreateObject(std::string_view className) const
    {
        const std::any* entry = FindCreator(className);
        if (entry == nullptr) return nullptr;
        const auto* creator = std::any_cast<CCreator<TBase>>(entry);
        if (creator == nullptr) return nullptr;  // registered for another base kind
        try {
            return (*creator)();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    // True when className is registered, whatever its base kind.
    [[nodiscard]] bool IsRegistered(std::string_view className) const;

  private:
    bool AddCreator(std::string_view className, std::any creator);
    // The stored creator or null. Entries are never removed or changed once added, so the
    // pointer stays valid after the lock is released.
    [[nodiscard]] const std::any* FindCreator(std::string_view className) const;

    mutable std::shared_mutex m_mutex;
    std::map<std::string, std::any, std::less<>> m_creators;
};

// The program's registry, filled by the subsystems' registration functions.
[[nodiscard]] CFactoryRegistry& GetFactoryRegistry();

template <class TBase, class T>
bool RegisterClass(std::string_view className)
{
    return GetFactoryRegistry().RegisterClass<TBase, T>(className);
}

template <class TBase>
bool RegisterClass(std::string_view className, CCreator<TBase> creator)
{
    return GetFactoryRegistry().RegisterClass<TBase>(className, creator);
}

template <class TBase>
[[nodiscard]] std::unique_ptr<TBase> CreateObject(std::string_view className)
{
    return GetFactoryRegistry().CreateObject<TBase>(className);
}

}  // namespace DYNAMIC
