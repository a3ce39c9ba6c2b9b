// Links every object of one library with the layers below it alone (see CMakeLists.txt).
int main() { return 0; }
