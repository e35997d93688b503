# Fails when the disassembled LIBRARY moves a 32-byte vector to or from the
# stack with an aligned move, which faults wherever the stack is aligned to
# 16 bytes only. Run with -DOBJDUMP=... -DLIBRARY=...
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
                OUTPUT_VARIABLE disassembly RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${LIBRARY}")
endif()
if(NOT disassembly MATCHES "vpshufb")
  message(FATAL_ERROR "${LIBRARY} holds no AVX2 code to check")
endif()
string(REGEX MATCHALL "vmov(dqa|aps|apd)[^\n]*%ymm[0-9]+[^\n]*\\(%r[sb]p\\)[^\n]*|vmov(dqa|aps|apd)[^\n]*\\(%r[sb]p\\)[^\n]*%ymm[0-9]+"
       spills "${disassembly}")
if(spills)
  list(JOIN spills "\n" lines)
  message(FATAL_ERROR "Aligned vector moves on the stack:\n${lines}")
endif()
