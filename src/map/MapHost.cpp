/*
 * Keeps one process-wide host pointer, not owned, null until set.
 */
#include "map/MapHost.h"

namespace game {

namespace {
MapHosts* g_hosts = nullptr;
} // namespace

void setContextHosts(MapHosts* hosts) { g_hosts = hosts; }

MapHosts* contextHosts() { return g_hosts; }

} // namespace game
