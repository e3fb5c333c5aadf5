/* A host process that keeps a zopDrupal.zopDRPL object, and so its DLL,
 * loaded until a file appears:
 *   hold_object.exe READY_FILE RELEASE_FILE
 * It creates READY_FILE once it holds the object and waits for RELEASE_FILE
 * (polled every tenth of a second), then releases the object and exits. The
 * installer tests run it while they install over the held DLL. */
#define COBJMACROS
#include <objbase.h>
#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: hold_object READY_FILE RELEASE_FILE\n");
    return 2;
  }
  CLSID clsid;
  IDispatch* object = NULL;
  if (FAILED(CoInitialize(NULL)) || FAILED(CLSIDFromProgID(L"zopDrupal.zopDRPL", &clsid)) ||
      FAILED(CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IDispatch, (void**)&object))) {
    fprintf(stderr, "hold_object: cannot create zopDrupal.zopDRPL\n");
    return 1;
  }
  HANDLE ready = CreateFileW(argv[1], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  if (ready == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(ready);
  while (GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES) Sleep(100);
  IDispatch_Release(object);
  CoUninitialize();
  return 0;
}
