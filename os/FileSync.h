#pragma once
// Making written data durable and reading back what a device really holds.
// Each returns 0 or the errno of the failure; nothing here logs.
#include <cstddef>
#include <functional>
#include <string>

namespace os {

// Flushes the whole file system that holds `path` (a file or a folder on
// it) to its device.
int syncFileSystem(const std::string& path);

// Makes what the block device below a FUSE file system holds durable: its
// unwritten pages are written and the device's own write cache is flushed
// (an fsync of the device), without a request to the file system, whose
// process may serve one request at a time. 0 where no block device is below
// a FUSE file system: syncFileSystem flushes a kernel file system's device.
int flushDeviceBelow(const std::string& path);

// Flushes one file's data, and what reading it back needs (its size), to
// the device; nothing else of its file system waits.
int syncFile(const std::string& path);

// Starts writing the file's data to the device and returns at once, so a
// syncFile after it mostly waits for nothing more than its file system's
// journal.
int startWriteback(const std::string& path);

// Starts writing what was written to the file at `path` to the device and
// returns at once: below a FUSE file system everything its device holds
// unwritten (what the file system wrote of the file went there), else the
// file's own data.
int startDriveWriteback(const std::string& path);

// Flushes a folder's entries (the names made, renamed or removed in it)
// to the device.
int syncFolder(const std::string& path);

// Flushes the file's data to the device and drops its pages from the page
// cache, so that the next read of it comes from the device.
int dropCachedPages(const std::string& path);

// Drops the cached pages of the block device behind the file system that
// holds `path` when that file system runs in user space (FUSE): there the
// file's own pages are only the upper cache, and what the file system reads
// of its device is cached again below them. 0 when nothing is cached below
// the file's pages (a kernel file system) or the device's pages were
// dropped; else the errno of the failure (ENODEV: no block device behind the
// mount; EACCES or EPERM: the device cannot be opened or flushed by us).
int dropDeviceCache(const std::string& path);

// Reads the file from start to end as the device holds it: its data is
// flushed and its cached pages dropped first (and those of the device below
// a FUSE file system, as far as dropDeviceCache can), then it is read in pieces of
// `pieceSize` bytes, each handed to `consume`: past the page cache where
// the file system allows it and the piece is a multiple of 4 KiB, else
// through the cache with its pages dropped again behind the reading. A
// consumer answering false stops the read (ECANCELED).
int readFromDevice(const std::string& path, const std::function<bool(const void* data, std::size_t size)>& consume,
                   std::size_t pieceSize = 1024 * 1024);

// Like readFromDevice, for a caller that dropped the device's cache itself
// (dropDeviceCache) after the file was flushed and has written nothing on
// that file system since: only the file's own pages are dropped, so what
// the device read ahead for the files read before it still serves the
// next. One drop of the device's cache then serves a whole pass of reads.
int readFromDeviceAfterDrop(const std::string& path,
                            const std::function<bool(const void* data, std::size_t size)>& consume,
                            std::size_t pieceSize = 1024 * 1024);

// Like readFromDevice, for a file flushed to the device since it was last
// written (a copy flushed before it succeeded): its cached pages and those
// of the device below a FUSE file system are dropped, without a second
// flush, which through a FUSE file system costs a flush of the whole device.
int readFlushedFromDevice(const std::string& path,
                          const std::function<bool(const void* data, std::size_t size)>& consume,
                          std::size_t pieceSize = 1024 * 1024);

} // namespace os
