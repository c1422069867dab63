// The page inside a course's learning platform (Moodle, Canvas, Blackboard...), which runs it as
// a SCORM 1.2 package: the platform hands its run-time API to the page's frame or window, and
// records who has opened which case, how far they came and how they answered. Elsewhere (a file,
// a course site) there is no such API, and the page does nothing here at all.
//
// What the platform keeps for a student:
// - cmi.suspend_data: the student's progress in the case as the module writes it (the case, the
//   presses, and each box's first readable check and latest check), which the module alone reads;
// - cmi.core.lesson_location: the step button pressed last ("hideanswer3"), empty before the
//   first, for the platform's own reports;
// - cmi.core.lesson_status: incomplete from the opening, completed from the moment the module
//   says the case is complete (every question checked or its answer seen, or the case ended),
//   and never back again, not even for a new case;
// - cmi.core.score.raw, .min and .max: the score the line that ends the case states, the
//   questions right at the first check out of all of them as a whole percent (0 to 100), from
//   the moment the case is complete, and only where it beats the score already recorded;
// - cmi.core.exit "suspend" and cmi.core.session_time at every commit, so that a frame taken
//   away without warning loses nothing;
// - cmi.interactions.n: each box answered, as a question of its own: its first readable check
//   and its latest, as the progress keeps them; and each worked answer seen before any answer to
//   its question could be read, with the result neutral; no more than interactionLimit in all.
//
// What the platform hands the page: cmi.launch_data, the manifest's adlcp:datafromlms, which
// sets when worked answers show ("answers=after-check").

// SCORM 1.2 keeps at most this much of cmi.suspend_data, and of a CMIString255, counted as
// JavaScript counts (in UTF-16 units), as a platform's run-time does.
const suspendDataLimit = 4096;
const stringLimit = 255;

// A platform sends every interaction it holds again at each save, earlier sittings' too, and its
// last save, as the page goes, is a beacon, which Chromium refuses over 64 KiB (and the sitting's
// end with it). One platform's save of 110 interactions of short answers was 91 KB, some 830
// bytes each; a box's 60 characters escaped for the save may add 540, and suspend_data so escaped
// 12 KB: 32 interactions leave a save under 58 KB.
const interactionLimit = 32;

// text cut to length, never between the two halves of a character beyond the Basic Multilingual
// Plane.
const cutTo = (text, length) => {
    if (text.length <= length)
        return text;
    const last = text.charCodeAt(length - 1);
    return text.slice(0, last >= 0xd800 && last <= 0xdbff ? length - 1 : length);
};

// The platform's API, which it puts on a window above the page's (the frames it is shown in)
// or on the window that opened it. A window of another origin throws at every look.
const findPlatformApi = () => {
    const lookUpFrom = (start) => {
        let frame = start;
        // Platforms nest a page a few frames deep; a chain longer than this is no platform's.
        for (let depth = 0; frame && depth < 16; depth++) {
            try {
                if (frame.API && typeof frame.API.LMSInitialize === 'function')
                    return frame.API;
            } catch {
                // Another origin's window: its own parent may still be the platform.
            }
            let parent;
            try {
                parent = frame.parent;
            } catch {
                return null;
            }
            if (!parent || parent === frame)
                return null;
            frame = parent;
        }
        return null;
    };
    const above = lookUpFrom(window);
    if (above)
        return above;
    try {
        return window.opener ? lookUpFrom(window.opener) : null;
    } catch {
        return null;
    }
};

const two = (n) => `${n}`.padStart(2, '0');

// SCORM 1.2's CMITimespan, HHHH:MM:SS.SS.
const cmiTimespan = (milliseconds) => {
    const hundredths = Math.min(Math.round(milliseconds / 10), 9999 * 360000 + 359999);
    const hours = Math.floor(hundredths / 360000);
    const minutes = Math.floor(hundredths / 6000) % 60;
    const seconds = Math.floor(hundredths / 100) % 60;
    return `${`${hours}`.padStart(4, '0')}:${two(minutes)}:${two(seconds)}.${two(hundredths % 100)}`;
};

// SCORM 1.2's CMITime, the time of day HH:MM:SS.
const cmiTime = (date) =>
    `${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}`;

// SCORM 1.2's CMIDecimal, as a student may type a number with nothing else.
const cmiDecimal = /^-?[0-9]{1,10}(\.[0-9]+)?$/;

// A result in SCORM 1.2's words: an answer right but for its unit is right.
const results = {right: 'correct', rightBut: 'correct', notRight: 'wrong',
    cannotRead: 'unanticipated'};

// A worked answer looked at before any check of its question: neither right nor wrong.
const looked = 'neutral';

// The sitting of one student in one platform, begun as the page opens: null where there is no
// platform, or where it will not begin one (a second opening in a window that has finished).
//
// saved(): the progress kept from an earlier sitting, for the module to read and to refuse if it
// is not its own; null for none.
// keep({progress, place, completed, score}): after the opening, each press and each check, the
// student's progress, the step button pressed last, and whether the case is complete and its
// score in whole percent, as the module says them.
// interaction({caseNumber, id, response, kind, latency}): one box of the case answered at a
// check, as typed, with its verdict's kind and the milliseconds since its question was shown;
// reported at the next keep.
// look({id, latency}): question id's worked answer seen before any answer to it could be read,
// the milliseconds since it was shown; reported at the next keep.
// launchData(): what the activity's manifest hands the page, "" for nothing.
export const openSitting = () => {
    const api = findPlatformApi();
    if (!api || `${api.LMSInitialize('')}` !== 'true')
        return null;
    const opened = performance.now();
    // Some platforms answer null for a value they do not hold.
    const get = (element) => `${api.LMSGetValue(element) ?? ''}`;
    // A sitting the platform opens for review only is shown, and nothing is recorded.
    const recording = get('cmi.core.lesson_mode') !== 'review';
    const entry = get('cmi.core.entry');
    let status = get('cmi.core.lesson_status');
    let suspendData = get('cmi.suspend_data');
    let location = get('cmi.core.lesson_location');
    // A score is a completed case's; a later case replaces it only with a better one.
    const recorded = Number.parseFloat(get('cmi.core.score.raw'));
    let bestScore = Number.isFinite(recorded) ? recorded : null;
    // Interactions are numbered on from those of earlier sittings.
    let interactions = Number.parseInt(get('cmi.interactions._count'), 10);
    if (!Number.isInteger(interactions) || interactions < 0)
        interactions = 0;
    let finished = false;
    const done = () => ['completed', 'passed', 'failed'].includes(status);

    // Each value is set only when it changes, and every change of a keep is committed at once:
    // a tab closed on a phone may never say that it goes.
    let changed = false;
    const set = (element, value) => {
        if (finished || !recording)
            return;
        api.LMSSetValue(element, value);
        changed = true;
    };

    // A fresh attempt begins with nothing, whatever the platform still holds.
    const saved = () => (entry === 'ab-initio' || suspendData === '' ? null : suspendData);

    // Each box's interactions in this sitting, by case and box: the one that holds its checks
    // until one can be read, which then stays, and the one that holds each later check.
    const boxes = new Map();
    const interaction = ({caseNumber, id, response, kind, latency}) => {
        const box = boxes.get(`${caseNumber} ${id}`) ?? {first: null, read: false, latest: null};
        boxes.set(`${caseNumber} ${id}`, box);
        const slot = box.read ? 'latest' : 'first';
        if (box[slot] === null) {
            if (interactions >= interactionLimit)
                return;
            box[slot] = interactions++;
        }
        box.read = box.read || kind !== 'cannotRead';
        const element = `cmi.interactions.${box[slot]}`;
        const typed = response.trim();
        set(`${element}.id`, id);
        // A number alone is SCORM's numeric response; anything else ("2.4 kg", "abc") is not,
        // and goes as fill-in, whose response is any text of up to 255 characters.
        set(`${element}.type`, cmiDecimal.test(typed) ? 'numeric' : 'fill-in');
        set(`${element}.student_response`, cutTo(typed, stringLimit));
        set(`${element}.result`, results[kind]);
        set(`${element}.time`, cmiTime(new Date()));
        set(`${element}.latency`, cmiTimespan(latency));
    };

    // Once a case for each question at most, since its See button is pressed once.
    const look = ({id, latency}) => {
        if (interactions >= interactionLimit)
            return;
        const element = `cmi.interactions.${interactions++}`;
        set(`${element}.id`, id);
        set(`${element}.type`, 'fill-in');
        set(`${element}.result`, looked);
        set(`${element}.time`, cmiTime(new Date()));
        set(`${element}.latency`, cmiTimespan(latency));
    };
    const launchData = () => get('cmi.launch_data');

    // Set at every commit, not only as the page goes: a platform that takes the page's frame
    // away may refuse whatever is sent then.
    let exitSet = false;
    const commit = () => {
        set('cmi.core.session_time', cmiTimespan(performance.now() - opened));
        if (!exitSet) {
            set('cmi.core.exit', 'suspend');
            exitSet = true;
        }
        changed = false;
        api.LMSCommit('');
    };

    const keep = ({progress, place, completed, score}) => {
        // Never more than the platform keeps; the module's progress always fits.
        if (progress !== null && progress !== suspendData && progress.length <= suspendDataLimit) {
            set('cmi.suspend_data', progress);
            suspendData = progress;
        }
        if (place !== location) {
            set('cmi.core.lesson_location', place);
            location = place;
        }
        if (completed && (bestScore === null || score > bestScore)) {
            set('cmi.core.score.min', '0');
            set('cmi.core.score.max', '100');
            set('cmi.core.score.raw', `${score}`);
            bestScore = score;
        }
        const next = done() ? status : completed ? 'completed' : 'incomplete';
        if (next !== status) {
            set('cmi.core.lesson_status', next);
            status = next;
        }
        if (changed)
            commit();
    };

    // The student leaves: the time spent once more. After this the platform takes nothing more
    // from this page.
    window.addEventListener('pagehide', () => {
        if (finished)
            return;
        set('cmi.core.session_time', cmiTimespan(performance.now() - opened));
        set('cmi.core.exit', 'suspend');
        finished = true;
        api.LMSFinish('');
    });

    return {saved, keep, interaction, look, launchData};
};
