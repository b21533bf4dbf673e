# vestara-import OLD.mdb NEW.mdb, and vestara-import --list OLD.mdb: an office's
# data from the older program's Access file, for an office that moves by script.
add_executable(vestara-import import/main.cpp)
target_link_libraries(vestara-import PRIVATE vestara_import)
