// The signals that stop a run: SIGINT, SIGTERM and SIGHUP. Whatever process
// takes one removes the temporary file it was about to name, so a stopped
// run leaves none; a worker then ends by the signal at once, and the parent
// of a batch first stops handing out work and has its workers end (the
// pool asks stop_signal() and polls stop_wake_fd()), then ends by the same
// signal, re-raised, as coreutils does. A signal that was ignored when the
// converter started (nohup, a background job of a script) stays ignored,
// in the parent and in every worker.
#pragma once

namespace plotvue_export {

// In main, before anything is written: notes which of the signals were
// ignored and catches the others.
void watch_stop_signals();

// The file to remove should this process be stopped before it is renamed
// (one at a time per process; a path too long is not noted).
void set_pending_removal(const char *path);
void clear_pending_removal();

// While true, a stop signal is only noted (the batch's parent); otherwise it
// ends the process. A forked worker sets it false.
void coordinate_stops(bool coordinating);

// The signal that asked the run to stop, or 0; and a descriptor that becomes
// readable when one does, for poll.
int stop_signal();
int stop_wake_fd();

// Ends the process by the signal that stopped it, as if it had not been
// caught.
[[noreturn]] void end_by_stop_signal();

} // namespace plotvue_export
