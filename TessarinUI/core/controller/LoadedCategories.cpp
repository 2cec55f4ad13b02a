/*
 * Keeps one map from category id to a loaded flag, with a mutex held for each access. An id never
 * recorded reads as not loaded, and isListingCounted consults the map only for message and voice
 * mail types.
 */
#include "core/controller/LoadedCategories.h"

#include "core/controller/DataCategory.h"

#include <map>
#include <mutex>

namespace {

struct LoadedCategories
{
    std::mutex mutex;
    std::map<CKvID, bool> loaded;
};

// Never destroyed: a backup thread may still record its load while the
// program exits.
LoadedCategories& record()
{
    static LoadedCategories* const categories = new LoadedCategories;
    return *categories;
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
    // find is used because operator[] would insert an entry on a mere query.
    const auto it = r.loaded.find(category);
    return it != r.loaded.end() && it->second;
}

bool isListingCounted(const CKvID& category)
{
    return !isMessageOrVoiceMailType(typeOfId(category)) || isCategoryLoaded(category);
}
