/*
 * Checks the Win32 file functions of the platform layer against a real temporary folder on a POSIX
 * file system. Tests call the API with Windows paths and then inspect the result directly through
 * std::filesystem, stat or access, so a mistake in the layer cannot hide behind itself. Much of
 * the attention goes to what the host system does not supply: names matched without case, sharing
 * rules, the read-only attribute, run permission by file name, and exact last-error codes. An
 * error code is read straight after the call that sets it, since a later call may replace it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "kernel_test_support.h"
#include "support/temp_dir.h"

using kernel_test::Win;

namespace {

// Gives each test its own temporary folder, so names can be reused between tests.
class FilesTest : public ::testing::Test {
 protected:
  std::string W(const std::string& relative) const { return Win(temp_.Path()) + "\\" + relative; }
  // The fatal assertion returns from this helper alone; the calling test carries on after a
  // failure.
  void MakeReadOnly(const std::string& relative) {
    ASSERT_TRUE(SetFileAttributesA(W(relative).c_str(), FILE_ATTRIBUTE_READONLY));
  }
  vorn_test::TempDir temp_;
};

// Runs each disposition with and without an existing file. The two ALWAYS modes succeed on an
// existing file yet report ERROR_ALREADY_EXISTS, which is how a caller learns that it was there.
TEST_F(FilesTest, CreationDispositions) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;         // last error after the call
    std::string after;   // file contents afterwards ("-" for no file)
  } cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A fresh name per row keeps one row's file from deciding the next row's outcome. The counter
    // has already moved on when failures print it, so the first row shows as 1.
    const std::string name = "f" + std::to_string(n++);
    if (c.exists) temp_.WriteFile(name, "old");
    // An unlikely value is planted so that rows expecting ERROR_SUCCESS prove that the call resets
    // the last error.
    SetLastError(12345);
    HANDLE file = CreateFileA(W(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << n;
    EXPECT_EQ(GetLastError(), c.error) << n;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    const bool present = std::filesystem::exists(temp_.Path() / name);
    EXPECT_EQ(present ? temp_.ReadFile(name) : "-", c.after) << n;
  }
  // A missing folder on the way gives ERROR_PATH_NOT_FOUND, unlike the missing file in the table
  // above.
  EXPECT_EQ(CreateFileA(W("none\\file").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// A file written under a program's name can be run afterwards, as Windows
// would run it by its name; opening one without writing it changes nothing,
// and a file of another name gets no run bits.
TEST_F(FilesTest, AProgramWrittenUnderItsNameCanRun) {
  // The ending decides, without regard to case: .exe and .com count, while a bare "exe" does not.
  // Opening an existing file without emptying it leaves its mode alone.
  struct Case {
    const char* name;
    DWORD disposition;
    bool existsWithoutRunBits;
    bool runnable;
  } cases[] = {
      {"new.exe", CREATE_ALWAYS, false, true},
      {"LOUD.EXE", CREATE_NEW, false, true},
      {"old.exe", CREATE_ALWAYS, true, true},
      {"cut.Com", TRUNCATE_EXISTING, true, true},
      {"opened.exe", OPEN_EXISTING, true, false},
      {"kept.exe", OPEN_ALWAYS, true, false},
      {"made.exe", OPEN_ALWAYS, false, true},
      {"data.bin", CREATE_ALWAYS, false, false},
      {"exe", CREATE_ALWAYS, false, false},
      {"tk00", CREATE_ALWAYS, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = temp_.Path() / c.name;
    if (c.existsWithoutRunBits) {
      temp_.WriteFile(c.name, "old");
      // Replacing the whole mode with owner read and write gives a known start without run bits,
      // whatever the umask was.
      std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::replace);
    }
    HANDLE file = CreateFileA(W(c.name).c_str(), GENERIC_WRITE, 0, nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // On Linux even root passes X_OK for a regular file just when some run bit is set, so the
    // check also holds there.
    EXPECT_EQ(access(path.c_str(), X_OK) == 0, c.runnable);
  }
  // The run bits follow the read bits: a folder's umask holds for both.
  struct stat info {};
  ASSERT_EQ(stat((temp_.Path() / "new.exe").c_str(), &info), 0);
  // Shifting the run bits left by two lines them up with the read bits. Mode 0750 gives 0110 << 2
  // = 0440, which equals its read bits.
  EXPECT_EQ((info.st_mode & 0111) << 2, info.st_mode & 0444);

  // Files made through the output stream follow the same naming rule as those from CreateFileA.
  auto stream = platform::OpenOutputFileStream(W("streamed.exe").c_str(), false);
  ASSERT_TRUE(*stream << "program" << std::flush);
  stream.reset();
  EXPECT_EQ(access((temp_.Path() / "streamed.exe").c_str(), X_OK), 0);
}

// A file copied or moved under a program's name can run as one written there
// (run bits wherever the source has read bits); under other names the
// source's mode is kept.
TEST_F(FilesTest, AProgramCopiedOrMovedUnderItsNameCanRun) {
  enum How { kCopy, kCopyReplacing, kMove, kMoveReplacing };
  // For a program name each read bit adds the matching run bit: 0640 has 0440 for reading, so 0110
  // is added and the result is 0750. From 0440 comes 0550, with no write bit gained.
  struct Case {
    How how;
    const char* to;
    mode_t sourceMode;
    mode_t after;
  } cases[] = {
      {kCopy, "copy.exe", 0640, 0750},
      {kCopy, "LOUD.EXE", 0600, 0700},
      {kCopy, "tool.Com", 0644, 0755},
      {kCopy, "sealed.exe", 0440, 0550},  // still read-only
      {kCopy, "copy.dat", 0640, 0640},
      {kCopy, "tool", 0750, 0750},
      {kCopyReplacing, "old.exe", 0640, 0750},
      {kCopyReplacing, "old.dat", 0640, 0640},
      {kMove, "moved.exe", 0640, 0750},
      {kMove, "moved.dat", 0640, 0640},
      {kMoveReplacing, "replaced.exe", 0644, 0755},
      {kMoveReplacing, "replaced.dat", 0644, 0644},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string source = "source" + std::to_string(n++) + ".bin";
    temp_.WriteFile(source, "program");
    // chmod sets the exact mode and is not affected by the umask, so the expected values hold on
    // any machine.
    ASSERT_EQ(chmod((temp_.Path() / source).c_str(), c.sourceMode), 0);
    if (c.how == kCopyReplacing || c.how == kMoveReplacing) {
      temp_.WriteFile(c.to, "old");
      // The old target gets mode 0600, so an expected mode such as 0640 or 0750 can be told apart
      // from one left over from the replaced file.
      ASSERT_EQ(chmod((temp_.Path() / c.to).c_str(), 0600), 0);
    }
    switch (c.how) {
      // The last argument of CopyFileA is "fail if it exists": TRUE suits the new names, and FALSE
      // below allows replacement.
      case kCopy: ASSERT_TRUE(CopyFileA(W(source).c_str(), W(c.to).c_str(), TRUE)); break;
      case kCopyReplacing: ASSERT_TRUE(CopyFileA(W(source).c_str(), W(c.to).c_str(), FALSE)); break;
      case kMove: ASSERT_TRUE(MoveFileA(W(source).c_str(), W(c.to).c_str())); break;
      case kMoveReplacing:
        ASSERT_TRUE(MoveFileExA(W(source).c_str(), W(c.to).c_str(), MOVEFILE_REPLACE_EXISTING));
        break;
    }
    struct stat info {};
    ASSERT_EQ(stat((temp_.Path() / c.to).c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits together with setuid, setgid and
    // sticky.
    EXPECT_EQ(info.st_mode & 07777, c.after);
    EXPECT_EQ(temp_.ReadFile(c.to), "program");
  }
}

// Works through one handle from start to end, so each step depends on the position and size left
// by the step before.
TEST_F(FilesTest, ReadWriteSeekAndSize) {
  HANDLE file = CreateFileA(W("data.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
  EXPECT_EQ(done, 10u);
  // Starts at 99 so that the zero below proves the high half was written.
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(file, &high), 10u);
  EXPECT_EQ(high, 0u);

  // The three origins in turn: 2 from the start, 3 further on to 5, then one before the end of 10
  // bytes, which is 9.
  EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
  EXPECT_EQ(SetFilePointer(file, 3, nullptr, FILE_CURRENT), 5u);
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_END), 9u);
  char buffer[16] = {};
  // Asks for 16 bytes with one left; a short read is a success, and the count tells how much
  // arrived.
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "9");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));  // end of file: success, no bytes
  EXPECT_EQ(done, 0u);

  // From position 10, moving by -20 would land at -10. The call must fail and leave the position
  // where it was.
  EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 10u);  // unmoved

  // A position beyond 4 GiB through the high part.
  LONG moveHigh = 1;
  // The high part counts units of 4 GiB, so the target is 4294967296 + 16. The low half is
  // returned and the high half is written back to moveHigh.
  EXPECT_EQ(SetFilePointer(file, 16, &moveHigh, FILE_BEGIN), 16u);
  EXPECT_EQ(moveHigh, 1);
  // A low half can equal INVALID_SET_FILE_POINTER by chance, so callers tell success by the last
  // error, which must be cleared here.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

  EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
  // Cuts the file at the current position, which is why the pointer is moved to 4 first. The
  // earlier seek past the end added nothing to the file.
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 4u);
  EXPECT_TRUE(FlushFileBuffers(file));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(temp_.ReadFile("data.bin"), "0123");
  // A closed handle must be recognised as stale and refused.
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Rights are fixed when the file is opened: a handle with GENERIC_READ can neither write nor cut
// the file, though the file itself is writable.
TEST_F(FilesTest, HandleAccessIsEnforced) {
  temp_.WriteFile("a.txt", "abc");
  HANDLE reader = CreateFileA(W("a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // Starts at 7 so that the zero below shows the failed write reset the count.
  DWORD done = 7;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(done, 0u);
  EXPECT_FALSE(SetEndOfFile(reader));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // Sharing: a second reader is allowed by FILE_SHARE_READ, a writer is not.
  HANDLE second = CreateFileA(W("a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileA(W("a.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Neither open handle shares deletion, so the file cannot be removed until both are closed.
  EXPECT_FALSE(DeleteFileA(W("a.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(second);
  CloseHandle(reader);
  EXPECT_TRUE(DeleteFileA(W("a.txt").c_str()));
}

// The read-only attribute holds for every user, root included: the layer
// checks it itself.
TEST_F(FilesTest, ReadOnlyIsEnforcedEvenForRoot) {
  // Prepares a read-only file, a read-only folder and an ordinary source; the source must come
  // before the table, whose copy row needs it.
  temp_.WriteFile("ro.txt", "keep");
  temp_.WriteFile("src.txt", "new");
  std::filesystem::create_directory(temp_.Path() / "rodir");
  MakeReadOnly("ro.txt");
  MakeReadOnly("rodir");
  // Read-only stands alone here; FILE_ATTRIBUTE_NORMAL is reported when no other attribute
  // applies.
  EXPECT_EQ(GetFileAttributesA(W("ro.txt").c_str()), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(GetFileAttributesA(W("rodir").c_str()), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);

  // The calls run while the array is being built, from top to bottom, and the loop afterwards just
  // judges their results. The rows must all fail, so each one still finds the file in place.
  struct Case {
    const char* what;
    bool ok;
  } cases[] = {
      {"open for writing", CreateFileA(W("ro.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr) != INVALID_HANDLE_VALUE},
      {"create always", CreateFileA(W("ro.txt").c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr) != INVALID_HANDLE_VALUE},
      {"truncate", CreateFileA(W("ro.txt").c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr) != INVALID_HANDLE_VALUE},
      {"delete", DeleteFileA(W("ro.txt").c_str()) != FALSE},
      {"copy onto", CopyFileA(W("src.txt").c_str(), W("ro.txt").c_str(), FALSE) != FALSE},
      {"remove folder", RemoveDirectoryA(W("rodir").c_str()) != FALSE},
      {"output stream", static_cast<bool>(*platform::OpenOutputFileStream(W("ro.txt").c_str(), true) << "x" << std::flush)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.ok) << c.what;
  }
  // Unchanged contents show that the refusals came before any truncation or write.
  EXPECT_EQ(temp_.ReadFile("ro.txt"), "keep");

  // Reading stays allowed; clearing the attribute (normal = 0x80) gives writing back.
  HANDLE reader = CreateFileA(W("ro.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  CloseHandle(reader);
  // The attribute has to be cleared before the file can be deleted.
  ASSERT_TRUE(SetFileAttributesA(W("ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA(W("ro.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(DeleteFileA(W("ro.txt").c_str()));
}

// Complements the table above with the exact error, and with OPEN_ALWAYS, which finds the file
// present and is then refused write access.
TEST_F(FilesTest, ReadOnlyErrorCodes) {
  temp_.WriteFile("ro.txt", "keep");
  MakeReadOnly("ro.txt");
  SetLastError(0);
  EXPECT_FALSE(DeleteFileA(W("ro.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(CreateFileA(W("ro.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// Reading and setting attributes must agree on the code: a missing last part is a missing file,
// while a missing folder before it is a missing path.
TEST_F(FilesTest, AttributesOfMissingPaths) {
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {{W("missing.txt"), ERROR_FILE_NOT_FOUND}, {W("missing\\file.txt"), ERROR_PATH_NOT_FOUND}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileAttributesA(c.path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), c.error) << c.path;
    EXPECT_FALSE(SetFileAttributesA(c.path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
}

TEST_F(FilesTest, FindListsDotEntriesAndMatchesIgnoringCase) {
  temp_.WriteFile("Save01.DAT", "1");
  temp_.WriteFile("save02.dat", "22");
  temp_.WriteFile("notes.txt", "3");
  std::filesystem::create_directory(temp_.Path() / "Sub");

  // Collects the names in the order they are returned, which lets the tests check sorting as well
  // as matching. A search that finds nothing gives an empty list.
  const auto list = [&](const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(W(pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA already delivers the first entry, so it is stored before asking for the next
    // one.
    do names.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
  };
  // The order ignores case; plain byte order would put Save01.DAT and Sub before notes.txt. The
  // pattern "*.*" also matches Sub, which has no dot.
  EXPECT_EQ(list("*.*"), (std::vector<std::string>{".", "..", "notes.txt", "Save01.DAT", "save02.dat", "Sub"}));
  EXPECT_EQ(list("SAVE*.dat"), (std::vector<std::string>{"Save01.DAT", "save02.dat"}));
  // A name without wildcards is matched without case too and comes back in the spelling stored on
  // disk.
  EXPECT_EQ(list("sub"), (std::vector<std::string>{"Sub"}));

  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(W("save02.DAT").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // The size of 2 matches the two bytes written to save02.dat, so the data belongs to the entry
  // found.
  EXPECT_EQ(data.nFileSizeLow, 2u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(data.ftLastWriteTime.dwHighDateTime != 0);
  FindClose(find);
  find = FindFirstFileA(W("Sub").c_str(), &data);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(find);

  // No match in an existing folder is ERROR_FILE_NOT_FOUND; a folder that does not exist is
  // ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(FindFirstFileA(W("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA(W("missing\\*.*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FilesTest, CurrentDirectoryUsesBackslashes) {
  std::filesystem::create_directories(temp_.Path() / "Game" / "main");
  // The relative names below are resolved from the temporary folder.
  kernel_test::ScopedCurrentDirectory cwd(temp_.Path());
  // Wrong case and a trailing backslash are accepted, but the directory read back has the spelling
  // on disk and no trailing backslash.
  ASSERT_TRUE(SetCurrentDirectoryA("game\\MAIN\\"));
  char buffer[MAX_PATH];
  const std::string expected = Win(temp_.Path()) + "\\Game\\main";
  // On success the length leaves out the terminator, unlike the required size returned for a small
  // buffer.
  EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), expected.size());
  EXPECT_EQ(std::string(buffer), expected);
  // Too small: the size needed, terminator included, buffer untouched.
  char small[4] = "abc";
  EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), expected.size() + 1);
  EXPECT_STREQ(small, "abc");

  // Two levels up from Game\\main leads back to the temporary folder.
  ASSERT_TRUE(SetCurrentDirectoryA("..\\.."));
  EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), Win(temp_.Path()).size());

  temp_.WriteFile("plain.txt", "");
  // An existing file that is not a folder gives ERROR_DIRECTORY, which sets it apart from a name
  // that is missing.
  EXPECT_FALSE(SetCurrentDirectoryA("plain.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(SetCurrentDirectoryA("missing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Names are resolved as text; the files in the table are not created. Dot parts are folded,
// forward slashes become backslashes, the drive letter is dropped and ".." stops at the root.
TEST_F(FilesTest, FullPathNames) {
  kernel_test::ScopedCurrentDirectory cwd(temp_.Path());
  const std::string here = Win(temp_.Path());
  struct Case {
    std::string name;
    std::string full;
    std::string filePart;
  } cases[] = {
      {"a.txt", here + "\\a.txt", "a.txt"},
      {".\\dir\\..\\b.txt", here + "\\b.txt", "b.txt"},
      {"\\x\\y\\", "\\x\\y\\", ""},
      {"C:\\x/./z.ini", "\\x\\z.ini", "z.ini"},
      {"\\..\\..", "\\", ""},
      {"ソ", here + "\\ソ", "ソ"},
  };
  for (const auto& c : cases) {
    char buffer[MAX_PATH];
    LPSTR filePart = nullptr;
    EXPECT_EQ(GetFullPathNameA(c.name.c_str(), MAX_PATH, buffer, &filePart), c.full.size()) << c.name;
    EXPECT_EQ(std::string(buffer), c.full) << c.name;
    // The file part points into the buffer at the last name. A null pointer counts as empty here,
    // as for a path that ends in a separator.
    EXPECT_EQ(filePart ? std::string(filePart) : std::string(), c.filePart) << c.name;
  }
}

// Follows a folder and its file through creation, copying, moving and removal, with the refusals
// tested between the steps. The order matters, since later calls rely on what earlier ones left
// behind.
TEST_F(FilesTest, FoldersAndWholeFiles) {
  EXPECT_TRUE(CreateDirectoryA(W("new").c_str(), nullptr));
  // NEW collides with new because names are compared without case, although the file system
  // underneath may keep both.
  EXPECT_FALSE(CreateDirectoryA(W("NEW").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Just the last part of a path is created; the missing parent is not made along the way.
  EXPECT_FALSE(CreateDirectoryA(W("a\\b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  temp_.WriteFile("new/inner.txt", "body");
  EXPECT_FALSE(RemoveDirectoryA(W("new").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // Each removal call refuses the other kind: RemoveDirectoryA reports ERROR_DIRECTORY for a file,
  // and DeleteFileA reports ERROR_ACCESS_DENIED for a folder.
  EXPECT_FALSE(RemoveDirectoryA(W("new\\inner.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(DeleteFileA(W("new").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // The source is found despite the wrong case, and the copy takes the spelling that was asked
  // for.
  EXPECT_TRUE(CopyFileA(W("NEW\\INNER.TXT").c_str(), W("copy.txt").c_str(), TRUE));
  EXPECT_EQ(temp_.ReadFile("copy.txt"), "body");
  EXPECT_FALSE(CopyFileA(W("new\\inner.txt").c_str(), W("copy.txt").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_FALSE(CopyFileA(W("missing").c_str(), W("x").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // MoveFileA does not replace an existing target and reports ERROR_ALREADY_EXISTS, where the copy
  // above gave ERROR_FILE_EXISTS.
  EXPECT_FALSE(MoveFileA(W("copy.txt").c_str(), W("new\\inner.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileA(W("copy.txt").c_str(), W("moved.txt").c_str()));
  // The target matches the source itself when case is ignored, so this must not count as a
  // collision. The two checks below confirm that the stored name really changed.
  EXPECT_TRUE(MoveFileA(W("moved.txt").c_str(), W("MOVED.TXT").c_str()));  // a change of case only
  EXPECT_TRUE(std::filesystem::exists(temp_.Path() / "MOVED.TXT"));
  EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "moved.txt"));

  EXPECT_TRUE(DeleteFileA(W("new\\inner.txt").c_str()));
  EXPECT_FALSE(DeleteFileA(W("new\\inner.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Succeeds now because the inner file is gone; the same call failed earlier with
  // ERROR_DIR_NOT_EMPTY.
  EXPECT_TRUE(RemoveDirectoryA(W("new").c_str()));
}

// Callers append a file name directly, so the closing backslash is part of the result. The path
// starts with a backslash because it carries no drive letter.
TEST(Files, TempPathEndsInBackslash) {
  char buffer[MAX_PATH];
  const DWORD n = GetTempPathA(MAX_PATH, buffer);
  // Must be a fatal check, since a length of 0 would make buffer[n - 1] read outside the buffer.
  ASSERT_GT(n, 0u);
  EXPECT_EQ(buffer[0], '\\');
  EXPECT_EQ(buffer[n - 1], '\\');
}

}  // namespace
