/*
 * Carries fixed-size structs between the parent and a worker, one struct per message. Tasks and
 * results go through the same send and receive helpers, which retry after a signal and pass at
 * most one descriptor beside the data. Index, status and flag mean something only when a receive
 * returns Message.
 */
#include "batch/worker_channel.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace plotvue_export {

namespace {

struct TaskMessage {
    uint64_t index;
};

// Sent as raw memory, which works because a worker is forked from the parent and so shares its
// layout.
struct ResultMessage {
    uint64_t index;
    int32_t status;
    int32_t retiring; // 1: the worker leaves after this message
};

bool send_message(int socket, const void *data, size_t size, int fd)
{
    iovec part{const_cast<void *>(data), size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    // Without a descriptor the control fields stay null, and the message carries data alone.
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        cmsghdr *header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &fd, sizeof(int));
    }
    for (;;) {
        // MSG_NOSIGNAL: a worker that has died must not take the sender
        // with it through SIGPIPE.
        ssize_t sent = sendmsg(socket, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        // A SOCK_SEQPACKET message goes out whole or not at all, so there is no remainder to send.
        return sent == (ssize_t)size;
    }
}

// A message of exactly size bytes; any descriptor that comes with it lands
// in fd (else -1). A message of another size counts as a failure.
Received receive_message(int socket, void *data, size_t size, int &fd)
{
    fd = -1;
    iovec part{data, size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t got;
    do
        got = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    // The descriptor is picked up before the size is judged, so that a rejected message can still
    // have its descriptor closed below.
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); got >= 0 && header; header = CMSG_NXTHDR(&message, header))
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS &&
            header->cmsg_len == CMSG_LEN(sizeof(int)))
            std::memcpy(&fd, CMSG_DATA(header), sizeof(int));
    // No message here is empty, so zero bytes can only mean that the other end has closed.
    if (got == 0)
        return Received::Closed;
    // A longer message is cut to size bytes and would pass the length test alone; MSG_TRUNC gives
    // it away.
    if (got == (ssize_t)size && !(message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)))
        return Received::Message;
    if (fd >= 0)
        close(fd);
    fd = -1;
    return Received::Failed;
}

} // namespace

bool send_task(int socket, uint64_t index, int fd)
{
    TaskMessage task{index};
    // The sender's own descriptor stays open: the receiver gets a duplicate.
    return send_message(socket, &task, sizeof(task), fd);
}

Received receive_task(int socket, uint64_t &index, int &fd)
{
    TaskMessage task{};
    Received got = receive_message(socket, &task, sizeof(task), fd);
    index = task.index;
    return got;
}

bool send_result(int socket, uint64_t index, int32_t status, bool retiring)
{
    ResultMessage result{index, status, retiring ? 1 : 0};
    return send_message(socket, &result, sizeof(result), -1);
}

Received receive_result(int socket, uint64_t &index, int32_t &status, bool &retiring)
{
    ResultMessage result{};
    int fd = -1;
    Received got = receive_message(socket, &result, sizeof(result), fd);
    if (fd >= 0)
        close(fd); // a result carries none
    index = result.index;
    status = result.status;
    retiring = result.retiring != 0;
    return got;
}

} // namespace plotvue_export
