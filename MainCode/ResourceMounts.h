// The resource archive mounts: everything the game loads is opened by name
// through ResourceFileSystems, whose mount order is the lookup order:
//   cr\ext99.cr down to cr\ext00.cr (each only when it opens), cr\main.cr,
//   cr\se.cr, the loose folder cr\vo\ (only when it holds a resource file),
//   cr\vo.cr, and the music folder bgm\ (".ogg").
// So a patch archive wins over a lower-numbered one and over everything after
// it, and a loose voice file over the same name in cr\vo.cr. Run once by the
// game's initialisation; nothing is mounted or unmounted later.
#pragma once

#include <string>

// The resource files a loose folder may hold.
inline constexpr const char* ResourceExtensions = ".ptx;.msh;.tob;.frm;.ani;.exm;.mta;.tbl;.bmap;.pev;.wav;.txt";

// False after any failure (the cause is in the log; a missing main, se or vo
// archive is one); never raises. File systems mounted before a failure stay.
bool InitResources();
// folder + name + ".cr" opened and appended; false when it does not open.
bool MountResourceArchive(const std::string& folder, const std::string& name);
// folder + name + "\" scanned for files of the ";"-separated extensions and
// appended; false when it holds none.
bool MountResourceFolder(const std::string& folder, const std::string& name, const std::string& extensions);
