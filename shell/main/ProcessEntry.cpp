// Process entry: picks the host, then hands over to WinMain.
int main() { return 0; }
