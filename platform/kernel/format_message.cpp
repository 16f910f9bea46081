// System message texts for Win32 error codes, in the system's language
// (Japanese, code page 932), each ending in CR LF.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// Turns a Win32 error code into its system message. FormatMessageA refuses unsupported sources, a
// null buffer and other languages in that order, then looks the code up in a fixed table and adds
// the line end. The result goes either into the caller's buffer or into a new block from
// LocalAlloc. A return of 0 means failure with the last error set; otherwise it is the text length
// in bytes without the terminator.
struct MessageText {
  DWORD code;
  const char* text;
};

// Narrow literals are code page 932 at run time.
constexpr MessageText kTexts[] = {
    {ERROR_SUCCESS, "操作は成功しました。"},
    {ERROR_INVALID_FUNCTION, "この機能は使えません。"},
    {ERROR_FILE_NOT_FOUND, "ファイルがありません。"},
    {ERROR_PATH_NOT_FOUND, "パスがありません。"},
    {ERROR_TOO_MANY_OPEN_FILES, "開いたファイルの数が上限に達しました。"},
    {ERROR_ACCESS_DENIED, "アクセスできません。"},
    {ERROR_INVALID_HANDLE, "無効なハンドルです。"},
    {ERROR_NOT_ENOUGH_MEMORY, "メモリが足りません。"},
    {ERROR_BAD_FORMAT, "プログラムの形式が正しくありません。"},
    {ERROR_INVALID_DATA, "無効なデータです。"},
    {ERROR_OUTOFMEMORY, "メモリが足りないため操作を完了できません。"},
    {ERROR_INVALID_DRIVE, "ドライブがありません。"},
    {ERROR_NOT_SAME_DEVICE, "別のデバイスへは移動できません。"},
    {ERROR_NO_MORE_FILES, "ファイルはもうありません。"},
    {ERROR_WRITE_PROTECT, "書き込みが禁止されています。"},
    {ERROR_NOT_READY, "デバイスが使える状態ではありません。"},
    {ERROR_BAD_LENGTH, "長さの指定が正しくありません。"},
    {ERROR_SHARING_VIOLATION, "ファイルはほかで使われているためアクセスできません。"},
    {ERROR_HANDLE_EOF, "ファイルの終わりです。"},
    {ERROR_NOT_SUPPORTED, "この要求には対応していません。"},
    {ERROR_FILE_EXISTS, "ファイルはすでにあります。"},
    {ERROR_INVALID_PARAMETER, "引数が正しくありません。"},
    {ERROR_BROKEN_PIPE, "パイプが閉じられました。"},
    {ERROR_DISK_FULL, "ディスクの空きが足りません。"},
    {ERROR_CALL_NOT_IMPLEMENTED, "この関数はこのシステムにはありません。"},
    {ERROR_INSUFFICIENT_BUFFER, "バッファが小さすぎます。"},
    {ERROR_INVALID_NAME, "名前の書き方が正しくありません。"},
    {ERROR_MOD_NOT_FOUND, "モジュールがありません。"},
    {ERROR_PROC_NOT_FOUND, "関数がありません。"},
    {ERROR_NEGATIVE_SEEK, "ファイルの先頭より前には移動できません。"},
    {ERROR_DIR_NOT_EMPTY, "フォルダが空ではありません。"},
    {ERROR_BAD_PATHNAME, "無効なパスです。"},
    {ERROR_ALREADY_EXISTS, "すでにあるため作成できません。"},
    {ERROR_BAD_EXE_FORMAT, "実行できるプログラムではありません。"},
    {ERROR_ENVVAR_NOT_FOUND, "環境変数がありません。"},
    {ERROR_FILENAME_EXCED_RANGE, "ファイル名が長すぎます。"},
    {ERROR_MORE_DATA, "続きのデータがあります。"},
    {ERROR_DIRECTORY, "フォルダ名が正しくありません。"},
    {ERROR_NOT_OWNER, "持っていないミューテックスは解放できません。"},
    {ERROR_TOO_MANY_POSTS, "セマフォの上限を超えました。"},
    {ERROR_MR_MID_NOT_FOUND, "この番号のメッセージはありません。"},
    {ERROR_INVALID_ADDRESS, "無効なアドレスです。"},
    {ERROR_OPERATION_ABORTED, "入出力は中止されました。"},
    {ERROR_IO_PENDING, "入出力は続いています。"},
    {ERROR_NOACCESS, "そのメモリにはアクセスできません。"},
    {ERROR_CANCELLED, "操作は取り消されました。"},
    {ERROR_INVALID_WINDOW_HANDLE, "無効なウィンドウ ハンドルです。"},
    {ERROR_CANNOT_FIND_WND_CLASS, "ウィンドウ クラスがありません。"},
    {ERROR_CLASS_ALREADY_EXISTS, "クラスはすでにあります。"},
    {ERROR_CLASS_DOES_NOT_EXIST, "クラスがありません。"},
    {ERROR_INVALID_MSGBOX_STYLE, "メッセージ ボックスのスタイルが正しくありません。"},
    {ERROR_TIMEOUT, "時間切れのため操作を終えました。"},
    {ERROR_RESOURCE_DATA_NOT_FOUND, "ファイルにリソースがありません。"},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "この種類のリソースはありません。"},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "この名前のリソースはありません。"},
    {ERROR_RESOURCE_LANG_NOT_FOUND, "この言語のリソースはありません。"},
};

const char* TextOf(DWORD code) {
  // The first match wins, so a code listed twice would give its earlier text. ERROR_SUCCESS has an
  // entry like the others, so code 0 gives a text and not an error.
  for (const MessageText& entry : kTexts) {
    if (entry.code == code) return entry.text;
  }
  return nullptr;
}

bool KnownLanguage(DWORD languageId) {
  // The low 10 bits of a language id are the primary language and the rest the sublanguage. 0x0411
  // gives 0x11, Japanese, and is accepted; 0x0409 gives 0x09, English, and is refused.
  const DWORD primary = languageId & 0x3FF;
  return primary == LANG_NEUTRAL || primary == LANG_JAPANESE;
}

}  // namespace

DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                            va_list*) {
  // Only the system table can be the source; asking for a string or a module as well is refused,
  // even with the system flag set.
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE))) {
    std::fprintf(stderr, "platform: FormatMessageA: not supported: flags 0x%x\n", static_cast<unsigned>(flags));
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!KnownLanguage(languageId)) {
    SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
    return 0;
  }
  const char* body = TextOf(messageId);
  if (!body) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  // The texts hold no inserts, so the insert flag changes nothing.
  char text[512];
  std::snprintf(text, sizeof text, "%s\r\n", body);
  // Counts bytes, not characters: a Japanese character mostly takes two in code page 932. CR LF is
  // included, the terminator is not.
  const size_t length = std::strlen(text);
  // With this flag, buffer is really the address of a pointer that receives the new block, and
  // size is the least number of bytes to allocate. The caller owns the block and frees it with
  // LocalFree.
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    const size_t bytes = (size > length + 1) ? size : length + 1;
    char* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, bytes));
    // LocalAlloc has already set the last error.
    if (!block) return 0;
    std::memcpy(block, text, length + 1);
    *reinterpret_cast<LPSTR*>(buffer) = block;
    return static_cast<DWORD>(length);
  }
  // The terminator needs a byte too: a text of 20 bytes fits a size of 21 but not 20. Nothing is
  // written when it does not fit.
  if (size <= length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text, length + 1);
  return static_cast<DWORD>(length);
}
