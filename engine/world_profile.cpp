// The two programs' world profiles.
#include "engine/world_profile.h"

// Both profiles are filled by position, so the values must follow the field order of WorldRules
// and WorldProfile.
WorldProfile OnlineWorldProfile() {
    const WorldRules rules{true, false, false, false, false, 92, 92, false};
    return WorldProfile{13, 1, 65, 16, 38, 18, &OnlineTables(), &OnlineArticleTable(), rules};
}

WorldProfile OfflineWorldProfile() {
    // Article hits play at 90, destroying ones at 95.
    const WorldRules rules{false, true, true, true, true, 90, 95, true};
    return WorldProfile{24, 30, 75, 25, 40, 8, &OfflineTables(), &OfflineArticleTable(), rules};
}
