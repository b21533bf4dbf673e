# vestara-backup DATABASE TARGET_FOLDER: the program's consistent copy, for a scheduled job.
add_executable(vestara-backup backup/main.cpp)
target_link_libraries(vestara-backup PRIVATE vestara_data)

# The copy's tests run the tool itself (and kill it).
function(vestara_backup_wire_test)
  if(TARGET tst_backup)
    target_compile_definitions(tst_backup PRIVATE VESTARA_BACKUP="$<TARGET_FILE:vestara-backup>")
    add_dependencies(tst_backup vestara-backup)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vestara_backup_wire_test)
