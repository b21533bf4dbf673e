# vestara-backup DATABASE TARGET_FOLDER: the program's consistent copy, for a scheduled job.
add_executable(vestara-backup backup/main.cpp)
target_link_libraries(vestara-backup PRIVATE vestara_data)
