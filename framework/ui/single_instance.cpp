/*
 * Decides which start of a program is the first and carries a later start's arguments to it. A
 * file lock picks the first instance; its holder listens on a socket in the same folder, and a
 * start that fails to get the lock can connect there. The message is encoded on one side and
 * decoded on the other, so the two codec functions must change together. The receiver runs only
 * for a peer of the same user whose message decodes completely.
 */
#include "framework/ui/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <cstdlib>
#include <stdexcept>

#include "platform/win32/byte_order.h"

namespace {

// Limits one wait for more bytes, not the reading of a whole message.
constexpr int kReadTimeoutMs = 2000;

void AppendWord(std::string& out, uint32_t value) { byte_order::AppendLittle(out, value); }

// Reads the word at the offset and moves past it; on failure the offset stays. With 6 bytes and
// offset 4 only 2 remain, so the read fails.
bool ReadWord(const std::string& bytes, std::size_t& at, uint32_t& value) {
    // The first test keeps the unsigned subtraction from wrapping round.
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    value = byte_order::LoadLittle32(bytes.data() + at);
    at += 4;
    return true;
}

// Only the user who runs this program may hand over to it.
bool PeerIsThisUser(qintptr descriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // The kernel supplies these credentials, so they don't depend on anything the peer writes.
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) !=
        0)
        return false;
    return credentials.uid == getuid();
}

bool IsPrivateFolder(const std::filesystem::path& folder) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link to a folder fails the directory test. Mode
    // 0700 passes the mask, while 0750 leaves 050 and fails.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

std::filesystem::path UserRuntimeFolder() {
    // A relative path is ignored like an unset variable.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
        return runtime;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ztpro-runtime-" + std::to_string(getuid()));
    ::mkdir(folder.c_str(), 0700);
    // Someone else's folder of that name, or one others may write, is refused.
    if (!IsPrivateFolder(folder))
        throw std::runtime_error("no private runtime folder: " + folder.string());
    return folder;
}

// A lock held elsewhere is a normal outcome, told by Acquired(); only a missing folder or an
// unopenable file throws. The socket path is set either way, because the loser needs it to reach
// the holder.
SingleInstanceLock::SingleInstanceLock(const std::string& programName) {
    const auto folder = UserRuntimeFolder();
    const auto lockPath = folder / ("ztpro-" + programName + ".lock");
    socketPath_ = folder / ("ztpro-" + programName + ".socket");
    // Close-on-exec keeps a started child program from inheriting the descriptor and with it the
    // lock.
    fd_ =
        win32::UniqueFd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd_) throw std::runtime_error("cannot open the instance lock " + lockPath.string());
    // The lock belongs to this open of the file, so a second object in the same process fails too.
    // The file itself stays behind; its existence means nothing.
    acquired_ = ::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0;
}

InstanceHandOverServer::InstanceHandOverServer(const std::filesystem::path& socketPath,
                                               Receiver receiver)
    : server_(std::make_unique<QLocalServer>()), receiver_(std::move(receiver)) {
    // The lock is ours, so a socket file left there is a dead instance's.
    QLocalServer::removeServer(QString::fromStdString(socketPath.string()));
    // Must precede listen(), which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A failure does not throw; Listening() tells.
    server_->listen(QString::fromStdString(socketPath.string()));
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceHandOverServer::Accept);
}

InstanceHandOverServer::~InstanceHandOverServer() { server_->close(); }

bool InstanceHandOverServer::Listening() const { return server_->isListening(); }

void InstanceHandOverServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        std::unique_ptr<QLocalSocket> connection(socket);
        // The server is the socket's Qt parent; detaching leaves the unique_ptr as sole owner.
        connection->setParent(nullptr);
        if (!PeerIsThisUser(connection->socketDescriptor())) continue;
        std::string bytes;
        std::vector<std::string> arguments;
        // The peer writes one message and closes; a peer that stalls is dropped.
        while (bytes.size() <= kHandOverLimit) {
            // The wait also fails once the peer has closed, which is the normal end of a message.
            if (connection->bytesAvailable() == 0 && !connection->waitForReadyRead(kReadTimeoutMs))
                break;
            bytes += connection->readAll().toStdString();
        }
        // An empty or cut-off message fails to decode, as does one that ran past the limit and
        // ended the loop.
        if (DecodeHandOver(bytes, arguments)) receiver_(arguments);
    }
}

// The time-out applies to each wait separately. True means the bytes were written, not that the
// first instance accepted them.
bool HandOverToRunningInstance(const std::filesystem::path& socketPath,
                               const std::vector<std::string>& arguments, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath.string()));
    if (!socket.waitForConnected(timeoutMs)) return false;
    const std::string message = EncodeHandOver(arguments);
    socket.write(message.data(), static_cast<qint64>(message.size()));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // Closing ends the reading loop in Accept without its time-out.
    socket.disconnectFromServer();
    return true;
}

// The arguments "ab" and "c" become 15 bytes: the count 2, length 2, "ab", length 1, "c". No
// arguments give 4 zero bytes, which decode to an empty list.
std::string EncodeHandOver(const std::vector<std::string>& arguments) {
    std::string out;
    AppendWord(out, static_cast<uint32_t>(arguments.size()));
    for (const auto& argument : arguments) {
        AppendWord(out, static_cast<uint32_t>(argument.size()));
        out += argument;
    }
    return out;
}

bool DecodeHandOver(const std::string& bytes, std::vector<std::string>& arguments) {
    if (bytes.size() > kHandOverLimit) return false;
    std::size_t at = 0;
    uint32_t count = 0;
    if (!ReadWord(bytes, at, count)) return false;
    std::vector<std::string> decoded;
    // No space is reserved by the count, so a huge one simply fails at the first missing word.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        // ReadWord has left the offset within the data, so the subtraction cannot wrap.
        if (!ReadWord(bytes, at, length) || length > bytes.size() - at) return false;
        decoded.emplace_back(bytes.substr(at, length));
        at += length;
    }
    // Bytes left over make the message malformed. The caller's list is replaced only after this
    // last check.
    if (at != bytes.size()) return false;
    arguments = std::move(decoded);
    return true;
}
