add_executable(vestara-bench
    ${CMAKE_CURRENT_LIST_DIR}/BenchMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConflictBench.cpp ${CMAKE_CURRENT_LIST_DIR}/ConflictBench.h
    ${CMAKE_CURRENT_LIST_DIR}/CalendarBench.cpp ${CMAKE_CURRENT_LIST_DIR}/CalendarBench.h
    ${CMAKE_CURRENT_LIST_DIR}/EditorBench.cpp ${CMAKE_CURRENT_LIST_DIR}/EditorBench.h
    ${CMAKE_CURRENT_LIST_DIR}/FirstScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/FirstScreen.h
    ${CMAKE_CURRENT_LIST_DIR}/Measure.cpp ${CMAKE_CURRENT_LIST_DIR}/Measure.h
    ${CMAKE_CURRENT_LIST_DIR}/Report.cpp ${CMAKE_CURRENT_LIST_DIR}/Report.h)
target_link_libraries(vestara-bench PRIVATE vestara_core)
add_dependencies(vestara-bench vestara)
