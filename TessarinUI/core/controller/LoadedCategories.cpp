#include "core/controller/LoadedCategories.h"

#include <map>
#include <mutex>

namespace {

struct LoadedCategories
{
    std::mutex mutex;
    std::map<CKvID, bool> loaded;
};

LoadedCategories& record()
{
    static LoadedCategories categories;
    return categories;
}

} // namespace

void setCategoryLoaded(const CKvID& category, bool loaded)
{
    LoadedCategories& r = record();
    std::lock_guard lock(r.mutex);
    r.loaded[category] = loaded;
}

bool isCategoryLoaded(const CKvID& category)
{
    LoadedCategories& r = record();
    std::lock_guard lock(r.mutex);
    const auto it = r.loaded.find(category);
    return it != r.loaded.end() && it->second;
}
