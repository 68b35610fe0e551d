// The messages between plotvue-export and its worker processes, over one
// SOCK_SEQPACKET socket pair per worker. The parent sends a task: its index
// and, when the output goes back through the parent, the descriptor to
// write it to (passed with SCM_RIGHTS). The worker answers with the index
// and the task's exit status, and says whether it leaves after it. End of file on the worker's side means that
// there is no more work; on the parent's side, that the worker has gone.
#pragma once

#include <cstdint>

namespace plotvue_export {

enum class Received { Message, Closed, Failed };

// fd -1 sends no descriptor. False when the socket is gone.
bool send_task(int socket, uint64_t index, int fd);
// fd is -1 when none came with the task; the receiver owns it otherwise.
Received receive_task(int socket, uint64_t &index, int &fd);

// retiring: the worker takes no further task and exits.
bool send_result(int socket, uint64_t index, int32_t status, bool retiring);
Received receive_result(int socket, uint64_t &index, int32_t &status, bool &retiring);

} // namespace plotvue_export
