# vestara-calendar DATABASE FILE.ics: the office's calendar file, for a server or a scheduled job.
add_executable(vestara-calendar calendar/main.cpp)
target_link_libraries(vestara-calendar PRIVATE vestara_core)
