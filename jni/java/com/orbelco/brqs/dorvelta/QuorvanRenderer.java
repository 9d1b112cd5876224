package com.orbelco.brqs.dorvelta;

/**
 * Stand-in of the GL view and renderer: the methods a GL surface would call on
 * its thread, each handing over to the native library. onDrawFrame first runs
 * the activity's waiting callbacks, so that answers arrive between frames as
 * they do on a phone.
 */
public class QuorvanRenderer {
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;

    static native void nativeInit(int width, int height);
    static native void nativeRender();
    static native void nativeTouchesBegin(int id, float x, float y);
    static native void nativeTouchesEnd(int id, float x, float y);
    static native void nativeTouchesMove(int id, float x, float y);
    static native void nativeTouchesCancel(int id, float x, float y);
    static native void nativeTouchesMoveAll(int[] ids, float[] xs, float[] ys);
    static native void nativeTouchesCancelAll(int[] ids, float[] xs, float[] ys);
    static native boolean nativeKeyDown(int keyCode);
    static native void nativeOnPause();
    static native void nativeOnResume();

    public static void onSurfaceCreated(int width, int height) { nativeInit(width, height); }

    public static void onDrawFrame() {
        Quorvan.runQueued();
        nativeRender();
    }

    public static void handleActionDown(int id, float x, float y) { nativeTouchesBegin(id, x, y); }
    public static void handleActionUp(int id, float x, float y) { nativeTouchesEnd(id, x, y); }
    public static void handleActionMove(int[] ids, float[] xs, float[] ys) { nativeTouchesMoveAll(ids, xs, ys); }
    public static void handleActionCancel(int[] ids, float[] xs, float[] ys) { nativeTouchesCancelAll(ids, xs, ys); }
    public static boolean handleKeyDown(int keyCode) { return nativeKeyDown(keyCode); }
    public static void handleOnPause() { nativeOnPause(); }
    public static void handleOnResume() { nativeOnResume(); }
}
