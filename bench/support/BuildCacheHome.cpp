// Linked into every benchmark: what the client caches while one runs (the phone font's faces,
// about 32 MB, and fontconfig's cache of them) goes to the build's cache folder, the one the
// tests use, never to the user's own, also when a benchmark is started by hand. Set before
// main, so that no benchmark's own start-up can read the user's folder first.
#include <QByteArray>
#include <QtGlobal>

namespace {
const bool kBuildCacheHomeSet = qputenv("XDG_CACHE_HOME", QByteArray(BENCH_CACHE_HOME));
} // namespace
