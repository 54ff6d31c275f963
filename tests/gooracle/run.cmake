# Runs the oracle with its standard output going to a file:
#   cmake -DORACLE=<program> -DOUTPUT=<file> "-DARGS=<arg;...>" -P run.cmake
execute_process(COMMAND ${ORACLE} ${ARGS} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gooracle ${ARGS} failed: ${status}")
endif()
