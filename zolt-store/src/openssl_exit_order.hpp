#pragma once
// OpenSSL frees what a thread holds (its error queue, its random generator) when the thread
// ends, but its clean-up at exit forgets the threads that are still running then. The
// process-wide blocking pool's threads end in static destruction, which comes after that
// clean-up whenever OpenSSL's first use followed the pool's start (as a job on the pool mostly
// does), so whatever they held stays allocated at exit.

namespace zolt::store::sql::detail {

// Once per process: the blocking pool's threads end at exit before OpenSSL cleans up.
void end_blocking_threads_before_openssl();

}  // namespace zolt::store::sql::detail
