# vestara-gendb: the benchmark's generated office data. No widgets here.
add_library(vestara_gendb STATIC
    gendb/Generator.cpp gendb/Generator.h gendb/Names.cpp gendb/Names.h gendb/Random.h
    gendb/RowTexts.cpp gendb/RowTexts.h gendb/SqliteInsert.cpp gendb/SqliteInsert.h)
target_include_directories(vestara_gendb PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/gendb)
target_link_libraries(vestara_gendb PUBLIC vestara_schema Qt6::Core SQLite::SQLite3)
if(MSVC)
  target_compile_options(vestara_gendb PRIVATE /utf-8)
endif()

add_executable(vestara-gendb gendb/main.cpp)
target_link_libraries(vestara-gendb PRIVATE vestara_gendb)

# The test target is made later, under tests/; wire it up once it exists.
function(vestara_gendb_wire_test)
  if(TARGET tst_gendb)
    target_link_libraries(tst_gendb PRIVATE vestara_gendb)
    target_compile_definitions(tst_gendb PRIVATE VESTARA_GENDB="$<TARGET_FILE:vestara-gendb>")
    add_dependencies(tst_gendb vestara-gendb)
  endif()
  # The list sort is checked against the old comparison on a generated office.
  if(TARGET tst_sortoffice)
    target_link_libraries(tst_sortoffice PRIVATE vestara_gendb)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vestara_gendb_wire_test)
