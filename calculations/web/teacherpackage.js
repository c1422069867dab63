// The teacher's page's SCORM packages, in a tab of their own: each exercise's package made here,
// with the worked answers the teacher chooses, for a course's learning platform. The page carries
// each package's manifest (scormManifests, by exercise, in the programs' order) but no exercise
// page, which would more than double its size: the teacher opens the exercise's page, or its
// package, from the download's folder, and the page zips it with its manifest (npm's fflate). The
// choice reaches the exercise's page through the manifest's adlcp:datafromlms, which a platform
// hands it as cmi.launch_data. It touches nothing else of the page.
'use strict';

(() => {
    const list = document.getElementById('package-list');
    const status = document.getElementById('package-status');
    const download = document.getElementById('download-package');
    const answersChosen = () => document.querySelector('input[name="packageanswers"]:checked').value;

    // The package as the build packs it for any time, the page's own default; after the check,
    // the same package whose manifest hands the page the setting, named so that the two are told
    // apart in a folder.
    const packageName = (exercise, answers) =>
        `${exercise}-scorm12${answers === 'any-time' ? '' : `-${answers}`}.zip`;
    // SCORM 1.2 puts an item's datafromlms after its title.
    const manifestFor = (exercise, answers) => {
        const manifest = scormManifests[exercise];
        if (answers === 'any-time')
            return manifest;
        const item = /(<item\b[^>]*>\s*<title>[^<]*<\/title>)(\s*)/;
        if (!item.test(manifest))
            throw new Error(`the manifest of ${exercise} has no item with a title`);
        return manifest.replace(item, (whole, head, space) =>
            `${head}${space}<adlcp:datafromlms>answers=${answers}</adlcp:datafromlms>${space}`);
    };

    // The exercise's page in what the teacher opened: the page itself, or the package that holds
    // it; null for anything else, another exercise's page included.
    const isPageOf = (exercise, bytes) =>
        new TextDecoder().decode(bytes.subarray(0, 4096))
            .includes(`<html lang="en" data-exercise="${exercise}">`);
    const pageIn = (exercise, bytes) => {
        if (isPageOf(exercise, bytes))
            return bytes;
        try {
            const page = fflate.unzipSync(bytes,
                {filter: (file) => file.name === `${exercise}.html`})[`${exercise}.html`];
            return page && isPageOf(exercise, page) ? page : null;
        } catch {
            return null;
        }
    };

    // One time for every file, as the build's packages have, so that the same page and choice
    // give the same bytes.
    const packedAt = new Date(1980, 0, 1);
    let offered = null;
    const make = async (exercise, chooser) => {
        const file = chooser.files[0];
        if (!file) {
            status.textContent = `Open ${exercise}.html or ${exercise}-scorm12.zip from the ` +
                'download\'s folder first.';
            chooser.focus();
            return;
        }
        const page = pageIn(exercise, new Uint8Array(await file.arrayBuffer()));
        if (!page) {
            status.textContent = `"${file.name.slice(0, 60)}" is neither ${exercise}.html nor ` +
                `${exercise}-scorm12.zip of the download: open one of them.`;
            chooser.focus();
            return;
        }
        const answers = answersChosen();
        const zipped = fflate.zipSync({
            'imsmanifest.xml': fflate.strToU8(manifestFor(exercise, answers)),
            [`${exercise}.html`]: page,
        }, {level: 9, mtime: packedAt});
        if (offered)
            URL.revokeObjectURL(offered);
        offered = URL.createObjectURL(new Blob([zipped], {type: 'application/zip'}));
        const name = packageName(exercise, answers);
        download.href = offered;
        download.download = name;
        download.textContent = `Download ${name} again`;
        download.hidden = false;
        download.click();
        status.textContent = `${name}: upload it to the platform as it is, without unzipping it` +
            (answers === 'any-time' ? '.' : '; each "See answer" appears once the student has ' +
                'checked an answer of their own to its question.');
    };

    for (const [exercise, manifest] of Object.entries(scormManifests)) {
        const title = /<title>([^<]*)<\/title>/.exec(manifest)[1]
            .replace(/&lt;/g, '<').replace(/&amp;/g, '&');
        const row = document.createElement('div');
        row.className = 'package';
        const heading = document.createElement('h3');
        heading.id = `package-title-${exercise}`;
        heading.textContent = `${title} (${exercise})`;
        const label = document.createElement('label');
        label.htmlFor = `package-page-${exercise}`;
        label.textContent = `Its page, ${exercise}.html, or its package, ${exercise}-scorm12.zip, ` +
            'from the download\'s folder';
        const chooser = document.createElement('input');
        chooser.type = 'file';
        chooser.id = `package-page-${exercise}`;
        chooser.accept = '.html,.zip,text/html,application/zip';
        const button = document.createElement('button');
        button.type = 'button';
        button.id = `package-${exercise}`;
        button.textContent = 'Download the SCORM package';
        button.setAttribute('aria-describedby', heading.id);
        button.addEventListener('click', () => make(exercise, chooser));
        row.append(heading, label, chooser, button);
        list.append(row);
    }
})();
