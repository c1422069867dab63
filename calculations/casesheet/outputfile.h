#pragma once

#include <string>
#include <string_view>

// Both return false with the reason in error when they cannot write, such as "No space left on
// device" or "it is a folder", quoted safely for a one-line message; the reason never names the
// file, which the caller names already, but names the folder where the folder is the cause.

// All of bytes to an open file descriptor, such as standard output.
bool writeAll(int fd, std::string_view bytes, std::string& error);

// bytes as the whole of the file called path, its name taken byte for byte as given:
// - a name that does not exist yet becomes a regular file, which appears only once it is whole;
// - a regular file is replaced only once its new content is whole and on disk, keeping its
//   owner, group, permissions, access list and extended attributes, and is refused where its
//   permissions would refuse writing into it; through a symbolic link, the file the link leads
//   to is replaced and the link stays;
// - a regular file with more than one name, or one whose owner, group, access list or
//   attributes a new file cannot be given, is written over in place, as cp does;
// - anything else that exists (a device, a FIFO, a terminal) is written into, never replaced;
// - a folder, a socket, and a link that leads nowhere or round in a loop are refused.
// Only the kernel follows links, so its protection of links planted in shared folders holds.
// The new content is written into a file without a name where the file system can make one, so
// that nothing is left behind whatever ends the program. A signal that would end the program
// and comes before the new content is in place cancels: what was there stays, and the signal
// then ends the program; one that comes later waits until the content is in place.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);
