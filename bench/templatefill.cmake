# Filling a 50-page .docx and .odt template (generated), cold and warm.
add_executable(vestara-bench-templatefill ${CMAKE_CURRENT_LIST_DIR}/TemplateFillBench.cpp)
target_link_libraries(vestara-bench-templatefill PRIVATE vestara_templatefill PkgConfig::LIBZIP)
