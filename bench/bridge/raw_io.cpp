// The floor for the bridge's file commands: read and write a file straight from C++.
// Usage: raw_io <path> <runs>; prints {"read": [ms...], "write": [ms...], "writeSync": [ms...]}.
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Elapsed milliseconds as a fraction, taken on the monotonic clock so that a change of the wall
// clock during a run does not show up in the timings.
double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sizes the string from fstat, then loops because one read may return fewer bytes than asked; a
// return of zero or less ends the loop early.
std::string read_whole(const char *path) {
  std::string text;
  int fd = open(path, O_RDONLY);
  struct stat info {};
  fstat(fd, &info);
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = read(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return text;
}

// Writes everything under "<path>.tmp" and then renames it over the path; with `sync`, the fsync
// before close is inside the timed span, so "writeSync" includes the flush to disk.
void write_whole(const std::string &path, const std::string &text, bool sync) {
  const std::string temporary = path + ".tmp";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (sync) fsync(fd);
  close(fd);
  rename(temporary.c_str(), path.c_str());
}

void print(const char *name, const std::vector<double> &values, bool last) {
  std::printf("\"%s\": [", name);
  // Every value but the first gets a leading ", ", so {1.5, 2} prints [1.500, 2.000].
  for (std::size_t i = 0; i < values.size(); ++i) std::printf(i ? ", %.3f" : "%.3f", values[i]);
  std::printf(last ? "]" : "], ");
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3) return 2;
  const std::string path = argv[1];
  const int runs = std::stoi(argv[2]);
  std::vector<double> reads, writes, synced;
  // Reads once before any timing, so every timed write rewrites the same bytes and the file keeps
  // its size across runs.
  std::string text = read_whole(path.c_str());
  // Each run times, in this order, a read, a plain write and a synced write, so index i of the
  // three lists belongs to one run.
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    text = read_whole(path.c_str());
    reads.push_back(ms_since(start));
    start = std::chrono::steady_clock::now();
    write_whole(path, text, false);
    writes.push_back(ms_since(start));
    start = std::chrono::steady_clock::now();
    write_whole(path, text, true);
    synced.push_back(ms_since(start));
  }
  std::printf("{");
  print("read", reads, false);
  print("write", writes, false);
  // Only the last list closes without a trailing ", ", which keeps the printed object valid JSON.
  print("writeSync", synced, true);
  std::printf("}\n");
}
