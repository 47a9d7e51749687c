#pragma once

namespace eng {

// Whether this build starts worker threads. The browser build has none, so that it plays from
// any static host (threads there need cross-origin isolation): work a worker would do is done on
// the main thread instead, a job at a time between frames.
inline constexpr bool kWorkerThreads =
#ifdef PLAYGROUND_NO_THREADS
    false;
#else
    true;
#endif

}  // namespace eng
