// The processor identification and time-stamp counter behind the system probe.
#include <platform/cpu.h>

#include <gtest/gtest.h>

namespace {

TEST(ProcessorProbe, IdentificationOnThisMachine) {
#if defined(__x86_64__)
  ASSERT_TRUE(platform::CpuidAvailable());
  EXPECT_GE(platform::Cpuid(0).eax, 1u);
  // Every x86-64 processor has an FPU, a time-stamp counter, MMX and SSE2.
  uint32_t edx = platform::Cpuid(1).edx;
  for (int bit : {0, 4, 23, 25, 26}) EXPECT_TRUE(edx & (1u << bit)) << "EDX bit " << bit;
#else
  GTEST_SKIP() << "identification is x86-64 only";
#endif
}

TEST(ProcessorProbe, HiddenIdentificationAnswersZeros) {
  platform::SetCpuidHiddenForTests(true);
  EXPECT_FALSE(platform::CpuidAvailable());
  platform::CpuidRegisters regs = platform::Cpuid(1);
  platform::SetCpuidHiddenForTests(false);
  EXPECT_EQ(regs.eax | regs.ebx | regs.ecx | regs.edx, 0u);
}

TEST(ProcessorProbe, TimeStampCounterAdvances) {
  uint64_t first = platform::ReadTimeStampCounter();
  uint64_t second = first;
  for (int i = 0; i < 1000000 && second == first; ++i) second = platform::ReadTimeStampCounter();
  EXPECT_GT(second, first);
}

}  // namespace
