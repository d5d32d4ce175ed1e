/*
 * Keeps creators by class name in a map behind a shared mutex: adding locks it exclusively, while
 * lookups share it.
 */
#include "core/dynamic.h"

#include <mutex>
#include <utility>

namespace DYNAMIC {

bool CFactoryRegistry::IsRegistered(std::string_view className) const
{
    return FindCreator(className) != nullptr;
}

bool CFactoryRegistry::AddCreator(std::string_view className, std::any creator)
{
    if (className.empty()) return false;
    const std::unique_lock lock(m_mutex);
    // A name already taken keeps its first creator, and second is then false.
    return m_creators.try_emplace(std::string(className), std::move(creator)).second;
}

const std::any* CFactoryRegistry::FindCreator(std::string_view className) const
{
    const std::shared_lock lock(m_mutex);
    const auto found = m_creators.find(className);
    // Later insertions into a std::map never move this entry.
    return found == m_creators.end() ? nullptr : &found->second;
}

CFactoryRegistry& GetFactoryRegistry()
{
    // Made on the first call, even when threads race to it.
    static CFactoryRegistry registry;
    return registry;
}

}  // namespace DYNAMIC
