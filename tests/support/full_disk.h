#pragma once
// A full disk for the store's tests: while an instance lives, SQLite's default file system is
// one over the real one whose writes fail as they do when no space is left, whenever full is
// set. The files stay the real ones, so what a failed write left behind can be checked.
namespace testing_support {

class FullDisk {
  public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    static void SetFull(bool full);
};

}  // namespace testing_support
