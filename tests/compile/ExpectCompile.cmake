# Runs the C++ compiler over one source with -fsyntax-only and judges the outcome.
#
#   cmake -DCOMPILER=c++ -DSOURCE=file.cpp -DINCLUDES="dir;dir" [-DDEFINE=NAME]
#         [-DEXPECT=regex] -P ExpectCompile.cmake
#
# Without EXPECT the source must compile. With EXPECT it must not, and the compiler's messages
# must match EXPECT: failing for some other reason (a typo, a missing header) does not count.
set(args -std=c++20 -fsyntax-only)
foreach(dir ${INCLUDES})
  list(APPEND args -I${dir})
endforeach()
if(DEFINE)
  list(APPEND args -D${DEFINE})
endif()
execute_process(COMMAND ${COMPILER} ${args} ${SOURCE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(messages "${out}${err}")
if(NOT EXPECT)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SOURCE} should compile but does not:\n${messages}")
  endif()
  message(STATUS "${SOURCE} compiles")
elseif(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} with ${DEFINE} compiles, but must fail with: ${EXPECT}")
elseif(NOT messages MATCHES "${EXPECT}")
  message(FATAL_ERROR "${SOURCE} with ${DEFINE} fails, but not with \"${EXPECT}\":\n${messages}")
else()
  message(STATUS "${SOURCE} with ${DEFINE} fails as it must")
endif()
