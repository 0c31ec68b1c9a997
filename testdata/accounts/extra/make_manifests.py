#!/usr/bin/env python3
"""Writes the manifests of the extra account sets, which reuse the stores of
../sample and ../hostile-sample: their remote files are copied from those
manifests, and the expected files are those stores' own restored contents
(their remote_files' restores_sha256 and the sizes their scenarios give).

Run from this folder: python3 make_manifests.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name):
    with open(os.path.join(HERE, '..', name, 'manifest.json'), encoding='utf-8') as f:
        return json.load(f)


def write(folder, manifest):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, 'manifest.json'), 'w', encoding='utf-8') as f:
        json.dump(manifest, f, ensure_ascii=False, indent=1)
        f.write('\n')


def expected_file(scenario_files, path, **extra):
    for f in scenario_files:
        if f['path'].endswith(path):
            entry = {k: f[k] for k in ('size', 'sha256', 'mtime_utc')}
            entry['path'] = path
            return entry
    entry = {'path': path}
    entry.update(extra)
    return entry


def base(source, store):
    return {
        'format_version': 1,
        'generator': 'make_manifests.py beside this file',
        'store': store,
        'account': source['account'],
        'remote_files': source['remote_files'],
    }


def scenario(name, description, remote_dir, select, filter_, files, dirs, error_box=False, **expected):
    result = {'job_result': 0, 'files': files, 'dirs': dirs, 'exact_tree': True,
              'must_not_exist': [], 'error_box': error_box, 'referents_after': []}
    result.update(expected)
    return {'name': name, 'description': description, 'pin_in_settings': 'right',
            'pin_dialog': {'expected': False}, 'remote_dir': remote_dir, 'select': select,
            'filter': filter_, 'expected': result}


def filter_sets():
    sample = load('sample')
    walk = next(s for s in sample['scenarios'] if s['name'] == 'walk_mes_documents')['expected']['files']
    docs = '/votrecompte/Documents/c/users/jean/mes documents/'
    restores = {f['path']: f.get('restores_sha256') for f in sample['remote_files']}
    manifest = base(sample, '../../sample')
    manifest['scenarios'] = [
        scenario(
            'filter_walk_both_ends',
            'Custom range 2025-04-19 .. 2025-06-01 on a walk of "mes documents": per file the newest '
            'version inside the range; budget 2025.xls at 2025-06-01 00:00:00 (the range\'s last '
            'instant) beats the later one at 00:00:01, which is outside; files without a version in '
            'the range are not restored; the sub-folder is made although its only file in range is a '
            'plain copy.',
            '/votrecompte/Documents/c/users/jean',
            [{'kind': 'folder', 'name': 'mes documents'}],
            {'kind': 4, 'from_date': '2025-04-19', 'to_date': '2025-06-01'},
            [expected_file(walk, 'Mes Documents/Rapport.DOC'),
             {'path': 'Mes Documents/budget 2025.xls',
              'sha256': restores[docs + 'DATET40E65E2000000000-budget 2025.xls.zip'],
              'mtime_utc': 1748736000},
             expected_file(walk, 'Mes Documents/liste courses.txt'),
             expected_file(walk, 'Mes Documents/Relevés Bancaires/Crème brûlée.txt')],
            ['Mes Documents', 'Mes Documents/Relevés Bancaires']),
        scenario(
            'filter_versions_day_end_excluded',
            'Custom range 2025-04-03 .. 2025-04-18 on single versions: lettre.txt (04-03 08:15) is '
            'inside; budget 2025.xls.ZIP (04-18 12:00) lies after the range\'s last instant, 04-18 '
            '00:00, and is skipped with result 0, as is Rapport.DOC (05-06).',
            docs.rstrip('/'),
            [{'kind': 'version', 'name': 'DATET40E656CB02F684BE-lettre.txt.bkp'},
             {'kind': 'version', 'name': 'DATET40E658B000000000-budget 2025.xls.ZIP'},
             {'kind': 'version', 'name': 'DATET40E65AF6391419CA-Rapport.DOC.bkp'}],
            {'kind': 4, 'from_date': '2025-04-03', 'to_date': '2025-04-18'},
            [expected_file(walk, 'lettre.txt')],
            []),
    ]
    write('filter', manifest)


def hostile_sets():
    hostile = load('hostile-sample')
    sound = hostile['scenarios'][0]['expected']['files'][0]
    refused = hostile['scenarios'][0]['expected']['refused_names_anywhere']
    manifest = base(hostile, '../../hostile-sample')
    manifest['conventions'] = {'hostile_names': hostile['conventions']['hostile_names']}
    manifest['scenarios'] = [
        scenario(
            'hostile_walk',
            'The folder "piege" walked: its sound file is restored; the hostile versions and the '
            'folder whose name holds "\\" are refused, logged, and the walk goes on; the error box.',
            '/votrecompte',
            [{'kind': 'folder', 'name': 'piege'}],
            None,
            [dict(sound, path='piege/sain.txt')],
            ['piege'],
            error_box=True, nothing_outside=True, refused_names_anywhere=refused),
        scenario(
            'hostile_folder_selected',
            'The folder whose name holds "\\" selected beside the sound file: the folder is refused '
            'as that entry\'s failure, the job goes on with the next entry and ends with the error box.',
            '/votrecompte/piege',
            [{'kind': 'folder', 'name': '..\\..\\evasion4'},
             {'kind': 'version', 'name': 'DATET40E65AE983BEC475-sain.txt.fic'}],
            None,
            [sound],
            [],
            error_box=True, nothing_outside=True, refused_names_anywhere=refused),
    ]
    write('hostile-walk', manifest)


def pin_answer_sets():
    sample = load('sample')
    misc = next(s for s in sample['scenarios'] if s['name'] == 'versions_misc')['expected']['files']
    docs = '/votrecompte/Documents/c/users/jean/mes documents'
    select = [{'kind': 'version', 'name': 'DATET40E656CB02F684BE-lettre.txt.bkp'},
              {'kind': 'version', 'name': 'DATET40E658B000000000-budget 2025.xls.ZIP'},
              {'kind': 'version', 'name': 'DATET40E65CAC00000000-liste courses.txt.FIC'}]
    plain = [expected_file(misc, 'liste courses.txt')]

    def wrong_pin(name, description, dialog):
        entry = scenario(name, description, docs, select, None, plain, [], error_box=True)
        entry['pin_in_settings'] = 'wrong'
        entry['pin_dialog'] = dict(dialog, expected=True)
        return entry

    manifest = base(sample, '../../sample')
    manifest['scenarios'] = [
        wrong_pin('wrong_pin_skip_file',
                  'Wrong PIN answered "Passer ce fichier" (modal result 5) for the sealed file and the ZIP '
                  'archive: each is given up (result 2, counted as 0), the plain copy after them is '
                  'restored, and the job ends with the error box.',
                  {'modal_result': 5}),
        wrong_pin('wrong_pin_cancel',
                  'Wrong PIN answered "Annuler" (modal result 2): each encrypted file fails with the '
                  'decrypt-error line (888, counted as 0); the job goes on and ends with the error box.',
                  {'modal_result': 2}),
        wrong_pin('wrong_pin_empty_new_pin',
                  'Wrong PIN, "Saisir un nouveau code PIN" and an empty answer: the file is given up '
                  'with the decrypt-error line; the plain copy is restored; the error box.',
                  {'modal_result': 1, 'new_pin': ''}),
    ]
    write('pin-answers', manifest)


def unreadable_dir_case_sets():
    sample = load('sample')
    full = next(s for s in sample['scenarios'] if s['name'] == 'full_account')['expected']
    jean = 'votrecompte/Documents/C/Users/Jean'
    drafts = jean + '/brouillons'

    def below_jean(path):
        return 'Jean' + path[len(jean):]

    files = [dict(f, path=below_jean(f['path'])) for f in full['files']
             if f['path'].startswith(jean + '/') and not f['path'].startswith(drafts + '/')]
    dirs = [below_jean(d) for d in full['dirs'] if d == jean or d.startswith(jean + '/')]
    manifest = base(sample, '../../sample')
    manifest['unreadable_files'] = ['/votrecompte/Documents/c/users/jean/brouillons/dir.case']
    manifest['scenarios'] = [
        scenario(
            'unreadable_dir_case_in_a_walk',
            'The folder "jean" walked while the server refuses to read the dir.case of its sub-folder '
            '"brouillons": that folder is made under its remote name and left empty, its download\'s '
            'result (srError, 9) becomes its result and fails the job, which ends the connection; the '
            'sibling folders are restored all the same.',
            '/votrecompte/Documents/c/users',
            [{'kind': 'folder', 'name': 'jean'}],
            None, files, dirs,
            job_result=9, must_not_exist=['Jean/brouillons/brouillon 1.txt']),
        scenario(
            'unreadable_dir_case_selected',
            'The folder "brouillons", whose dir.case the server refuses to read, selected before '
            '"archive": it is made empty, its failure (9) ends the job before "archive".',
            '/votrecompte/Documents/c/users/jean',
            [{'kind': 'folder', 'name': 'brouillons'}, {'kind': 'folder', 'name': 'archive'}],
            None, [], ['brouillons'],
            job_result=9, must_not_exist=['archive']),
    ]
    write('unreadable-dir-case', manifest)


filter_sets()
hostile_sets()
pin_answer_sets()
unreadable_dir_case_sets()
