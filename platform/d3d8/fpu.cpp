// The x87 control word. Only the x87 unit is touched: SSE arithmetic (all float
// and double code on x86-64) keeps its own control register.
#include <platform/fpu.h>

namespace platform {

#if defined(__i386__) || defined(__x86_64__)

WORD FpuGetControlWord() {
  unsigned short word = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
  return word;
}

void FpuSetControlWord(WORD word) {
  unsigned short value = word;
  __asm__ __volatile__("fldcw %0" : : "m"(value));
}

void FpuClearExceptions() { __asm__ __volatile__("fnclex"); }

void FpuInitialize() { __asm__ __volatile__("fninit"); }

#else

namespace {
thread_local WORD recordedWord = 0x037F;
}

WORD FpuGetControlWord() { return recordedWord; }
void FpuSetControlWord(WORD word) { recordedWord = word; }
void FpuClearExceptions() {}
void FpuInitialize() { recordedWord = 0x037F; }

#endif

}  // namespace platform
