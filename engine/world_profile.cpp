// The two programs' world profiles.
#include "engine/world_profile.h"

WorldProfile OnlineWorldProfile() {
    return WorldProfile{13, 1, 65, 16, &OnlineTables(), &OnlineArticleTable()};
}

WorldProfile OfflineWorldProfile() {
    return WorldProfile{24, 30, 75, 25, &OfflineTables(), &OfflineArticleTable()};
}
