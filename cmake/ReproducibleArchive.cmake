# CPack post-build script: writes each archive CPack made again with its entries in name
# order, every time SOURCE_DATE_EPOCH (by default the last commit's time), owner 0:0 and
# modes 755 or 644, so the same files give the same bytes on any machine.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${CPACK_ZEMBRA_SOURCE_DIR} log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Set SOURCE_DATE_EPOCH: there is no git history to take the archives' time from")
    endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: '${epoch}'")
endif()
find_program(ZEMBRA_PYTHON NAMES python3 REQUIRED)
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND ${ZEMBRA_PYTHON} ${CPACK_ZEMBRA_SOURCE_DIR}/cmake/normalize_archive.py ${archive} ${epoch}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Could not rewrite ${archive} reproducibly")
    endif()
endforeach()
