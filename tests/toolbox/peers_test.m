% calvorin_crowding and calvorin_select against pagmo (crowding_distance,
% select_best_N_mo) and DEAP (assignCrowdingDist, selNSGA2) on the same
% populations: random ones with ties, duplicated rows, -0 and +-Inf, of 2, 3, 5
% and 10 objectives, written once and read by every peer.
%
% Where the peers differ by design, the differences are counted and shown:
%   - both order members with equal values otherwise than by row number:
%     each sorts the front in place objective after objective, so ties
%     follow the previous objective's order, and pagmo's sort is not
%     stable. Rows whose values are unique in their front in every
%     objective are unaffected and must agree;
%   - pagmo refuses a front of one member (ours: Inf);
%   - with an infinite value in a front, both give NaN where a step meets
%     it (ours: its share of the infinite range);
%   - pagmo divides by a zero range, which gives NaN (ours and DEAP's: that
%     objective adds nothing).
% Everywhere else the distances agree: exactly with pagmo's, and with DEAP's
% times the number of objectives to rounding (DEAP divides by it). The
% chosen sets agree wherever no two distances tie at the cut and the
% peer's own distances on the cut front (in its own member order) are ours.
%
% Usage: octave-cli peers_test.m <folder holding Calvorin.mex> <toolbox folder>
%        <scratch folder> <pagmo_selection program> <python with DEAP> <deap_selection.py>
[mex_folder, toolbox, scratch, pagmo_program, python, deap_script] = argv(){1:6};
assert(~strcmp(pagmo_program, 'missing'), 'pagmo was not found when this build was configured (Debian: libpagmo-dev)');
assert(~strcmp(python, 'missing'), 'no Python with DEAP was found when this build was configured (Debian: python3-deap)');
% The MEX-files' folder first: toolbox/ holds only their help.
addpath(toolbox);
addpath(mex_folder);
addpath(fullfile(fileparts(fileparts(mfilename('fullpath'))), 'mex', 'octave'));
if ~exist(scratch, 'dir')
  mkdir(scratch);
end

rand('state', 18);
populations = {};
for M = [2 3 5 10]
  N = 200;
  values = [-Inf -1 -0 0 1 2 Inf];
  with_inf = rand(N, M);
  with_inf(rand(N, M) < 0.05) = Inf;
  with_inf(rand(N, M) < 0.02) = -Inf;
  duplicated = floor(10 * rand(N / 4, M));
  populations = [populations, {
    rand(N, M)
    floor(4 * rand(N, M))
    duplicated(randi(N / 4, N, 1), :)
    with_inf
    values(randi(numel(values), N, M))
  }'];
end
% Each population twice: with half its rows surviving, as in NSGA-II, and
% with a number of survivors that cuts a front where our distances do not
% tie, nearest a random one.
function n = untied_cut(P, target)
  [~, rank, d] = calvorin_select(P, 0);
  sizes = accumarray(rank, 1);
  for n = [target:-1:1, target + 1:rows(P) - 1]
    whole = sum(cumsum(sizes) <= n);
    left = n - sum(sizes(1:whole));
    ranked = sort(d(rank == whole + 1), 'descend');
    if left > 0 && ranked(left) > ranked(left + 1)
      return;
    end
  end
  error('no cut without a tie');
end
survivors = [cellfun(@(P) rows(P) / 2, populations), ...
             cellfun(@(P) untied_cut(P, randi(rows(P) - 1)), populations)];
populations = [populations, populations];

file = fullfile(scratch, 'populations.txt');
out = fopen(file, 'w');
for i = 1:numel(populations)
  P = populations{i};
  fprintf(out, 'population %d %d %d\n', rows(P), columns(P), survivors(i));
  fprintf(out, [repmat(' %.17g', 1, columns(P)) '\n'], P');
end
fclose(out);

% The peer's answers: a struct per population of its lines by name.
function answers = run_peer(command, output)
  [status, text] = system([command ' ' output]);
  assert(status == 0, sprintf('%s failed:\n%s', command, text));
  lines = strsplit(fileread(output), "\n");
  answers = {};
  for line = lines(~cellfun(@isempty, lines))
    words = strsplit(line{1}, ' ');
    if strcmp(words{1}, 'population')
      answers{end + 1} = struct();
    else
      answers{end}.(words{1}) = str2double(words(2:end))';
    end
  end
end

% Rows whose value in some objective another member of their front shares.
function tied = in_tie(P, rank)
  tied = false(rows(P), 1);
  for m = 1:columns(P)
    [~, ~, group] = unique([rank, P(:, m)], 'rows');
    tied = tied | accumarray(group, 1)(group) > 1;
  end
end

quote = @(text) ['"' text '"'];
peers = {
  'pagmo', [quote(pagmo_program) ' ' quote(file)], @(P, d) d
  'DEAP', [quote(python) ' ' quote(deap_script) ' ' quote(file)], @(P, d) d * columns(P)
};
for p = 1:rows(peers)
  [name, command, scaled] = peers{p, :};
  answers = run_peer(command, fullfile(scratch, [lower(name) '.txt']));
  assert_equal(numel(answers), numel(populations), [name ': populations answered']);
  agreed = 0; tie_order = 0; infinite = 0; refused = 0;
  compared = 0; cut_ties = 0; cut_differs = 0; compared_at = [];
  for i = 1:numel(populations)
    P = populations{i};
    n = survivors(i);
    what = sprintf('%s, population %d (%d objectives)', name, i, columns(P));
    peer = answers{i};
    [chosen, rank, d] = calvorin_select(P, n);
    assert_equal(peer.rank, rank, [what ': ranks']);

    theirs = scaled(P, peer.crowding);
    lone = false(rows(P), 1);
    if isfield(peer, 'refused')
      lone(peer.refused) = true;
      assert(all(accumarray(rank, 1)(rank(lone)) == 1), [what ': refused a front of more than one']);
    end
    % A NaN of the peer only where it differs by design: a front with an
    % infinite value, or for pagmo one whose range is zero in an objective.
    unknown = isnan(theirs) & ~lone;
    excused = accumarray(rank, any(isinf(P), 2), [], @any);
    if strcmp(name, 'pagmo')
      for m = 1:columns(P)
        excused |= accumarray(rank, P(:, m), [], @max) == accumarray(rank, P(:, m), [], @min);
      end
    end
    assert(all(excused(rank(unknown))), ...
           sprintf('%s: NaN from the peer at rows %s', what, mat2str(find(unknown & ~excused(rank))')));
    assert(all(~isnan(d)), [what ': a NaN distance of ours']);
    assert(all(isinf(d(lone))), [what ': a front of one not Inf']);
    same = ~unknown & ~lone;
    tied = in_tie(P, rank);
    must = same & ~tied;
    if strcmp(name, 'pagmo')
      assert_equal(theirs(must), d(must), [what ': rows without ties']);
    else
      close = theirs(must) == d(must) | abs(theirs(must) - d(must)) <= 1e-12 * abs(d(must));
      assert(all(close), sprintf('%s: distances differ at rows %s', what, mat2str(find(must)(~close)')));
    end
    tie_order += sum(same & tied & theirs ~= d);
    agreed += sum(must);
    infinite += sum(unknown);
    refused += sum(lone);

    % The cut: every front of ours before it, the peer's distances on it.
    sizes = accumarray(rank, 1);
    whole = sum(cumsum(sizes) <= n);
    cut = find(rank == whole + 1);
    if isempty(cut) || n == sum(sizes(1:whole))
      assert_equal(sort(peer.chosen), sort(chosen), [what ': whole fronts chosen']);
      compared += 1;
      continue;
    end
    left = n - sum(sizes(1:whole));
    ranked = sort(d(cut), 'descend');
    by = scaled(P, peer.chosen_by(cut));
    if ranked(left) == ranked(left + 1)
      cut_ties += 1;
    elseif any(~(by == d(cut) | abs(by - d(cut)) <= 1e-12 * abs(d(cut))))
      cut_differs += 1;
    else
      assert_equal(sort(peer.chosen), sort(chosen), [what ': chosen rows']);
      compared += 1;
      compared_at(end + 1) = columns(P);
    end
  end
  printf(['%s: %d rows with the same distance; by design: %d tied rows in another tie order, ' ...
          '%d rows NaN (infinite values; for pagmo also a zero range), %d rows of a front of one refused\n'], ...
         name, agreed, tie_order, infinite, refused);
  printf(['%s: chosen sets equal in %d of %d populations; not compared: %d with distances tied at the cut, ' ...
          '%d where the peer''s distances on the cut front differ from ours\n'], ...
         name, compared, numel(populations), cut_ties, cut_differs);
  assert(all(ismember([2 3 5 10], compared_at)), [name ': a cut front compared for every number of objectives']);
  assert(infinite > 0 && (strcmp(name, 'DEAP') || (tie_order > 0 && refused > 0)), ...
         [name ': the populations no longer show where the peer differs by design']);
end
