#include "app/qvapp.h"

int main(int argc, char** argv) { return qv::RunApplication(argc, argv); }
