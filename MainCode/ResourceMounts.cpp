/*
 * Builds the chain of file systems through which resources are looked up. MountResourceArchive and
 * MountResourceFolder each make one file system, append it to ResourceFileSystems and report
 * failure as false. InitResources calls them in lookup order: it ignores the result for optional
 * mounts, while MountRequiredArchive turns false into an exception that ends the sequence.
 */
#include "ResourceMounts.h"

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornModule.h"
#include "Common/vornString.h"
#include "Global/SharedServices.h"
#include "Utility/vornDirectoryFinder.h"

using namespace vornSDK;
using Common::CException;
using Common::ErrorInquiryMessage;

namespace {

// The ';'-separated extension list as the file finder's ','-separated tails.
std::string FinderPattern(const std::string& extensions) {
  // ".ptx;.msh" becomes ".ptx,.msh".
  std::string pattern = extensions;
  for (char& c : pattern) {
    if (c == ';') c = ',';
  }
  return pattern;
}

bool HoldsAnyFile(const std::string& folder, const std::string& extensions) {
  struct Counter : Utility::CFileFinder {
    using CFileFinder::CFileFinder;
    // Accepts each file reported, so the accepted count tells whether there was a match at any
    // depth.
    bool OnFound(const std::string&, uint32_t) override { return true; }
  } counter(folder, FinderPattern(extensions), Utility::CFileFinder::ReportFiles, Utility::CFileFinder::NoDepthLimit);
  counter.Run();
  return counter.GetAccepted() > 0;
}

// The caller passes its own line, so that the exception points at the archive that failed and not
// at this helper.
void MountRequiredArchive(const std::string& folder, const char* name, int line) {
  if (!MountResourceArchive(folder, name)) throw CException(ErrorInquiryMessage, __FILE__, line);
}

}  // namespace

bool MountResourceArchive(const std::string& folder, const std::string& name) {
  VTL::smart_ptr<Utility::CRFileSystem> archive(new Utility::CRFileSystem);
  if (!archive->Open(folder + name + ".cr")) return false;
  return ResourceFileSystems->AddFileSystem(archive);
}

bool MountResourceFolder(const std::string& folder, const std::string& name, const std::string& extensions) {
  const std::string path = folder + name + "\\";
  // Checked first, so that a folder without matching files adds no file system to the chain.
  if (!HoldsAnyFile(path, extensions)) return false;
  VTL::smart_ptr<Utility::CRFileSystem> loose(new Utility::CRFileSystem);
  loose->GetFolderTable().OpenFolder(path, extensions, Utility::CFileFinder::NoDepthLimit);
  return ResourceFileSystems->AddFileSystem(loose);
}

bool InitResources() {
  try {
    const std::string programFolder = Common::GetModuleDirectory();
    const std::string archiveFolder = programFolder + "cr\\";
    const std::string musicFolder = programFolder + "bgm\\";
    // Counts down because earlier mounts win: ext07 must come before ext06. Numbers that do not
    // open are passed over.
    for (int n = 99; n >= 0; --n) MountResourceArchive(archiveFolder, Common::MakeString("ext%02d", n));
    MountRequiredArchive(archiveFolder, "main", __LINE__);
    MountRequiredArchive(archiveFolder, "se", __LINE__);
    MountResourceFolder(archiveFolder, "vo", ResourceExtensions);
    MountRequiredArchive(archiveFolder, "vo", __LINE__);
    // Unlike the voice folder, the music folder is appended without checking that it holds a file.
    VTL::smart_ptr<Utility::CRFileSystem> music(new Utility::CRFileSystem);
    music->GetFolderTable().AddFolderFiles(musicFolder, ".ogg");
    if (!ResourceFileSystems->AddFileSystem(music)) throw CException(ErrorInquiryMessage, __FILE__, __LINE__);
    return true;
  }
  VORN_CATCH_REPORT(&Common::WriteLogLine)
  return false;
}
