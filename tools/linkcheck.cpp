// Links every object of the data library with Qt Core alone (see CMakeLists.txt).
int main() { return 0; }
