# vestara-calendar DATABASE FILE.ics: the office's calendar file, for a server or a scheduled job.
add_executable(vestara-calendar calendar/main.cpp)
target_link_libraries(vestara-calendar PRIVATE vestara_settings vestara_calendar)

function(vestara_calendar_wire_test)
  if(TARGET tst_calendartool)
    target_compile_definitions(tst_calendartool PRIVATE VESTARA_CALENDAR_TOOL="$<TARGET_FILE:vestara-calendar>")
    add_dependencies(tst_calendartool vestara-calendar)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vestara_calendar_wire_test)
