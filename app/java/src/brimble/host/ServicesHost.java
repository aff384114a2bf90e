package brimble.host;

import com.vesk.android.plugin.GooglePlayServicesUtil;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.stream.Stream;

/**
 * A Java host for the native library: loads it with System.load as the Android host does
 * and drives its JNI side. Modes:
 *   load LIB DRIVER     - runs "load-child" in a fresh VM and checks what the load hook logged
 *   load-child LIB [DRIVER] - only loads the library (and the driver, which links it)
 *   exit LIB DRIVER     - runs "exit-child" VMs that exit while a sign-in result is on its way
 *   exit-child LIB DRIVER DIR WHEN - signs in, then exits: WHEN is "in-result" (while the
 *                         result method runs) or a delay in ms before the result is due
 *   services LIB DRIVER - the Play Games bridge and, with the analytics class present, analytics
 *   no-analytics LIB DRIVER - analytics with the analytics class absent from the class path
 * Exit code 0 when every check holds; each failed check prints one line.
 */
public final class ServicesHost {
    private static final String LEADERBOARD = "CgkI0000000000EAIQAQ";
    private static final int ERROR_INTERNAL = -1;
    private static final int ERROR_CANCELED = -3;
    private static final long WAIT_SECONDS = 20;

    private static int failures = 0;

    private ServicesHost() {}

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAIL: " + what);
        }
    }

    private static <T> void checkEquals(T expected, T actual, String what) {
        check(expected.equals(actual), what + ": expected " + expected + " but got " + actual);
    }

    public static void main(String[] args) throws Exception {
        if (args.length < 2) {
            System.out.println("usage: ServicesHost MODE LIBRARY [DRIVER]");
            System.exit(2);
        }
        switch (args[0]) {
            case "load-child":
                for (int i = 1; i < args.length; i++) {
                    System.load(args[i]);
                }
                return;
            case "load":
                loadCheck(args[1], args.length > 2 ? args[2] : null);
                break;
            case "exit-child":
                exitWithResultDue(args);
                return;
            case "exit":
                exitChecks(args[1]);
                break;
            case "services":
                withTempDir(dir -> {
                    start(args, dir);
                    playGames();
                    analyticsPresent();
                });
                break;
            case "no-analytics":
                withTempDir(dir -> {
                    start(args, dir);
                    analyticsAbsent();
                });
                break;
            default:
                System.out.println("unknown mode " + args[0]);
                System.exit(2);
        }
        System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private interface DirBody {
        void run(Path dir) throws Exception;
    }

    private static void withTempDir(DirBody body) throws Exception {
        Path dir = Files.createTempDirectory("brimble-java-host");
        try {
            body.run(dir);
        } finally {
            try (Stream<Path> walk = Files.walk(dir)) {
                walk.sorted(Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
            }
        }
    }

    private static void start(String[] args, Path dir) {
        // The library, and a driver library beside it when the driver is not built in.
        System.load(args[1]);
        if (args.length > 2) {
            System.load(args[2]);
        }
        NativeDriver.captureLog();
        NativeDriver.setWritablePath(dir.toString() + File.separator);
        NativeDriver.setSignInDelayMs(20);
        check(NativeDriver.javaVmHandedOver(), "the load hook hands the VM to the plug-ins and the bridge");
    }

    // ---- load ---------------------------------------------------------------------------

    private static Process startChild(String... arguments) throws IOException {
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        // Under an emulator (a cross build's tests) this VM cannot start one of its own
        // processor by itself: the emulator's words, separated by spaces, go first.
        List<String> command = new ArrayList<>();
        String emulator = System.getProperty("brimble.emulator", "").trim();
        if (!emulator.isEmpty()) {
            command.addAll(Arrays.asList(emulator.split(" +")));
        }
        command.addAll(Arrays.asList(java, "-cp", System.getProperty("java.class.path"),
                ServicesHost.class.getName()));
        command.addAll(Arrays.asList(arguments));
        ProcessBuilder builder = new ProcessBuilder(command);
        builder.redirectErrorStream(true);
        return builder.start();
    }

    private static List<String> linesOf(Process child) throws IOException {
        List<String> lines = new ArrayList<>();
        try (BufferedReader out = new BufferedReader(
                new InputStreamReader(child.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line; (line = out.readLine()) != null; ) {
                lines.add(line);
            }
        }
        return lines;
    }

    private static void loadCheck(String library, String driver) throws IOException, InterruptedException {
        // The driver links the library, so the VM finds the library's JNI_OnLoad through it a
        // second time; the hook still runs once.
        Process child = driver == null ? startChild("load-child", library)
                                       : startChild("load-child", library, driver);
        List<String> lines = linesOf(child);
        check(child.waitFor(WAIT_SECONDS, TimeUnit.SECONDS), "the loading VM ends");
        checkEquals(0, child.exitValue(), "exit code of a VM that loaded the library");
        int main = lines.indexOf("D/main: brimble_main");
        int onLoad = lines.indexOf("I/Glimmerfen: ONLOAD");
        check(main >= 0, "the hook logs its debug line under \"main\": " + lines);
        check(onLoad > main, "then the bridge logs ONLOAD: " + lines);
        checkEquals(1L, lines.stream().filter("D/main: brimble_main"::equals).count(),
                "the hook runs once per process: " + lines);
        checkEquals(1L, lines.stream().filter("I/Glimmerfen: ONLOAD"::equals).count(),
                "the bridge loads once per process: " + lines);
    }

    // ---- exit -----------------------------------------------------------------------------

    // System.exit at any moment of a sign-in must end the process: while the result method
    // runs on the SDK's thread, and around the moment the result becomes due.
    // `library` is the one built with the driver in it.
    private static void exitChecks(String library) throws Exception {
        List<String> moments = new ArrayList<>(List.of("in-result"));
        for (int delay : new int[] {0, 1, 2, 5, 10, 20, 40}) {
            moments.add(Integer.toString(delay));
        }
        for (String when : moments) {
            Path dir = Files.createTempDirectory("brimble-java-exit");
            try {
                Process child = startChild("exit-child", library, dir.toString(), when);
                boolean ended = child.waitFor(WAIT_SECONDS, TimeUnit.SECONDS);
                check(ended, "the VM ends when it exits with a sign-in result due (" + when + ")");
                if (!ended) {
                    child.destroyForcibly();
                    child.waitFor();
                } else {
                    checkEquals(0, child.exitValue(), "exit code of the VM that exited (" + when + ")");
                }
                if (ended && child.exitValue() != 0) {
                    System.out.println(String.join("\n", linesOf(child)));
                }
            } finally {
                try (Stream<Path> walk = Files.walk(dir)) {
                    walk.sorted(Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
                }
            }
        }
    }

    private static void exitWithResultDue(String[] args) throws Exception {
        System.load(args[1]);
        NativeDriver.setWritablePath(args[2] + File.separator);
        boolean inResult = args[3].equals("in-result");
        NativeDriver.setSignInDelayMs(inResult ? 0 : Integer.parseInt(args[3]));
        GooglePlayServicesUtil.nativeOnActivityCreated(new Object(), null);
        GooglePlayServicesUtil util = new GooglePlayServicesUtil();
        util.setAuthResultCallback("onSignInResultThatWaits");
        GooglePlayServicesUtil.signIn();
        if (inResult && util.waitingResults.poll(WAIT_SECONDS, TimeUnit.SECONDS) == null) {
            System.out.println("the result never came");
            System.exit(3);
        }
        System.exit(0);
    }

    // ---- Play Games ---------------------------------------------------------------------

    private static List<String> bridgeLines() {
        List<String> out = new ArrayList<>();
        for (String line : NativeDriver.takeLog()) {
            if (line.startsWith("I/Glimmerfen: ")) {
                out.add(line.substring("I/Glimmerfen: ".length()));
            }
        }
        return out;
    }

    private static Boolean nextResult(GooglePlayServicesUtil util) throws InterruptedException {
        return util.results.poll(WAIT_SECONDS, TimeUnit.SECONDS);
    }

    private static void playGames() throws Exception {
        // Before the activity exists, every request does nothing.
        GooglePlayServicesUtil.signIn();
        GooglePlayServicesUtil.signOut();
        GooglePlayServicesUtil.showAchievements();
        GooglePlayServicesUtil.showLeaderboards();
        checkEquals(List.of(), bridgeLines(), "bridge lines before the activity is created");
        check(!NativeDriver.hasServices(), "no services before the activity");

        // A name that finds no "(Z)V" method is logged, not thrown back at the host.
        GooglePlayServicesUtil util = new GooglePlayServicesUtil();
        try {
            util.setAuthResultCallback("noSuchMethod");
            util.setAuthResultCallback("wrongSignature");
        } catch (Throwable t) {
            check(false, "a failed method lookup throws into Java: " + t);
        }
        checkEquals(List.of("Auth Result Callback name: noSuchMethod", "Could not locate callback: noSuchMethod",
                        "Auth Result Callback name: wrongSignature", "Could not locate callback: wrongSignature"),
                bridgeLines(), "lines of failed registrations");

        GooglePlayServicesUtil.nativeOnActivityCreated(new Object(), null);
        GooglePlayServicesUtil.nativeOnActivityCreated(new Object(), new Object());
        checkEquals(List.of("ONCREATE", "Initializing Services", "Uninitialized services, so creating", "Created",
                        "ONCREATE", "Initializing Services", "Created"),
                bridgeLines(), "a second activity keeps the first services");

        // A sign-in result with no usable registration skips the Java call.
        GooglePlayServicesUtil.signIn();
        NativeDriver.waitForServices();
        check(util.results.isEmpty(), "no Java call without a registered method");
        check(bridgeLines().contains("You are logged in!"), "the sign-in still finishes");
        GooglePlayServicesUtil.signOut();
        NativeDriver.waitForServices();

        util.setAuthResultCallback("onSignInResult");
        GooglePlayServicesUtil.signIn();
        checkEquals(Boolean.TRUE, nextResult(util), "a successful sign-in tells Java true");
        Thread resultThread = util.resultThreads.poll(WAIT_SECONDS, TimeUnit.SECONDS);
        check(resultThread != null && resultThread != Thread.currentThread(),
                "the result comes on the SDK's thread");
        if (resultThread != null) {
            resultThread.join(TimeUnit.SECONDS.toMillis(WAIT_SECONDS));
            check(!resultThread.isAlive(), "the attached SDK thread is detached afterwards");
        }
        NativeDriver.waitForServices();
        check(!NativeDriver.isAuthInProgress(), "not in progress after a sign-in");

        bridgeLines();
        GooglePlayServicesUtil.signIn();  // already signed in: nothing
        GooglePlayServicesUtil.showAchievements();
        NativeDriver.waitForServices();
        GooglePlayServicesUtil.showLeaderboards();
        NativeDriver.waitForServices();
        checkEquals(List.of("Show achievements", "Achievements Result: success.", "Show leaderboards",
                        "Leaderboards Result: success."),
                bridgeLines(), "signed-in screens");

        NativeDriver.submitHighScore(LEADERBOARD, 42);
        NativeDriver.submitHighScore(LEADERBOARD, 7);
        NativeDriver.waitForServices();
        checkEquals(42L, NativeDriver.storedScore(LEADERBOARD), "the best submitted score is kept");

        GooglePlayServicesUtil.signOut();
        checkEquals(Boolean.FALSE, nextResult(util), "a sign-out tells Java false");
        NativeDriver.waitForServices();
        bridgeLines();
        GooglePlayServicesUtil.showAchievements();
        GooglePlayServicesUtil.showLeaderboards();
        NativeDriver.submitHighScore(LEADERBOARD, 99);
        NativeDriver.waitForServices();
        checkEquals(List.of(), bridgeLines(), "signed-out screens and submissions do nothing");
        checkEquals(42L, NativeDriver.storedScore(LEADERBOARD), "a signed-out score is not stored");

        NativeDriver.showLeaderboard(LEADERBOARD);
        checkEquals(Boolean.TRUE, nextResult(util), "the leaderboard button signs in when signed out");
        NativeDriver.waitForServices();
        List<String> lines = bridgeLines();
        check(lines.contains("StartAuthorizationUI") && lines.stream().noneMatch(l -> l.startsWith("Show leaderboard")),
                "the leaderboard is not shown after that sign-in: " + lines);

        GooglePlayServicesUtil.signOut();
        checkEquals(Boolean.FALSE, nextResult(util), "sign-out before the scripted failures");
        NativeDriver.waitForServices();
        for (int status : new int[] {ERROR_INTERNAL, ERROR_CANCELED}) {
            NativeDriver.scriptSignIn(status);
            GooglePlayServicesUtil.signIn();
            checkEquals(Boolean.FALSE, nextResult(util), "a failed sign-in (" + status + ") tells Java false");
            NativeDriver.waitForServices();
            check(!NativeDriver.isAuthInProgress(), "not in progress after a failed sign-in");
        }

        // A new registration replaces the old one.
        GooglePlayServicesUtil second = new GooglePlayServicesUtil();
        second.setAuthResultCallback("onSignInResult");
        GooglePlayServicesUtil.signIn();
        checkEquals(Boolean.TRUE, nextResult(second), "the newest registration gets the result");
        check(util.results.isEmpty(), "the replaced registration hears nothing");

        // A result method that throws does not take the library down.
        second.setAuthResultCallback("onSignInResultThatThrows");
        GooglePlayServicesUtil.signOut();
        checkEquals(Boolean.FALSE, nextResult(second), "a throwing result method is still called");
        NativeDriver.waitForServices();
        GooglePlayServicesUtil.signIn();
        checkEquals(Boolean.TRUE, nextResult(second), "and the next result still arrives");
        NativeDriver.waitForServices();

        NativeDriver.takeLog();
        GooglePlayServicesUtil.nativeOnActivityResult(new Object(), 9001, -1, null);
        check(Arrays.asList(NativeDriver.takeLog()).contains("I/gpg: activity result: request 9001, result -1"),
                "activity results reach the SDK");
    }

    // ---- analytics ----------------------------------------------------------------------

    private static byte[] utf8(String text) {
        return text.getBytes(StandardCharsets.UTF_8);
    }

    // Every report the game can send, plus texts that modified UTF-8 would choke on.
    private static void sendReports() {
        NativeDriver.analyticsInit();
        NativeDriver.sendScreenView(utf8("Home Screen"));
        NativeDriver.sendScreenView(utf8(""));
        NativeDriver.sendEvent(utf8("General"), utf8("App Became Active"), utf8("Login"), 0);
        NativeDriver.sendEvent(utf8("Common Category"), utf8("Rate Click"), utf8("Button Click"), 1234567890123L);
        NativeDriver.sendEvent(utf8("c"), utf8("a"), utf8("l"), Long.MIN_VALUE);
        NativeDriver.startSession(utf8("session"));
        NativeDriver.endSession(utf8("session"));
        NativeDriver.sendUserTimings(3, utf8("loading"), 4000000000L, utf8("home"), utf8("label"));
        NativeDriver.signInWithUser(utf8("id-7"), utf8("Ada"), utf8("ada@example.org"), 77);
        NativeDriver.sendScreenView(new byte[] {'a', 0, 'b'});
        NativeDriver.sendScreenView(new byte[] {'A', (byte) 0xFF, 'B', (byte) 0xC0, (byte) 0x80});
        NativeDriver.sendScreenView(new byte[] {(byte) 0xF0, (byte) 0x9F, (byte) 0xA5, (byte) 0x9A, (byte) 0xE2});
        NativeDriver.sendScreenView(utf8("throw"));
        NativeDriver.sendScreenView(utf8("after the throw"));
    }

    @SuppressWarnings("unchecked")
    private static void analyticsPresent() throws Exception {
        List<List<Object>> calls = (List<List<Object>>) Class
                .forName("com.vesk.android.plugin.GoogleAnalyticsHelper").getField("calls").get(null);
        calls.clear();
        sendReports();
        List<List<Object>> expected = List.of(
                List.of("sSendScreenView", "Home Screen"),
                List.of("sSendScreenView", ""),
                List.of("sSendEvent", "General", "App Became Active", "Login", 0L),
                List.of("sSendEvent", "Common Category", "Rate Click", "Button Click", 1234567890123L),
                List.of("sSendEvent", "c", "a", "l", Long.MIN_VALUE),
                List.of("sStartSession", "session"),
                List.of("sSendUserTimings", 3L, "loading", 4000000000L, "home", "label"),
                List.of("sSignInWithUser", "id-7", "Ada", "ada@example.org", 77L),
                List.of("sSendScreenView", "a\u0000b"),
                List.of("sSendScreenView", "A\uFFFDB\uFFFD\uFFFD"),
                List.of("sSendScreenView", "\uD83E\uDD5A\uFFFD"),
                List.of("sSendScreenView", "throw"),
                List.of("sSendScreenView", "after the throw"));
        checkEquals(expected.size(), calls.size(), "number of analytics calls");
        for (int i = 0; i < Math.min(expected.size(), calls.size()); i++) {
            checkEquals(expected.get(i), calls.get(i), "analytics call " + i);
        }
    }

    private static void analyticsAbsent() {
        boolean absent = false;
        try {
            Class.forName("com.vesk.android.plugin.GoogleAnalyticsHelper");
        } catch (ClassNotFoundException expected) {
            absent = true;
        }
        check(absent, "the analytics class is not on the class path");
        NativeDriver.takeLog();
        try {
            sendReports();
        } catch (Throwable t) {
            check(false, "a report without the analytics class threw " + t);
        }
        checkEquals(List.of(), Arrays.asList(NativeDriver.takeLog()), "lines logged without the analytics class");
    }
}
